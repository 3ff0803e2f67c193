#pragma once

#include <QAnyStringView>
#include <QString>
#include <QUtf8StringView>
#include <memory>
#include <string>

namespace tavlo {

// A node's name kept as UTF-8, inside the node when it is short, as most are. A loaded
// package has a million names: as QString each would take an allocation with a 16-byte
// header and twice the bytes of text, and reading it would cost a cache miss.
class NodeName {
  public:
    NodeName() { bytes_[kInline] = 0; }
    explicit NodeName(QAnyStringView text) : NodeName() { Assign(text); }
    NodeName(const NodeName&) = delete;
    NodeName& operator=(const NodeName&) = delete;
    NodeName& operator=(QAnyStringView text) {
        Assign(text);
        return *this;
    }
    ~NodeName() { Release(); }

    QUtf8StringView View() const;
    QString ToString() const;
    // Starts bringing the name into the cache, for a scan that is about to read many.
    void Prefetch() const {
        __builtin_prefetch(bytes_);
        __builtin_prefetch(bytes_ + kInline);
    }

  private:
    static constexpr size_t kInline = 23;
    static constexpr unsigned char kOnHeap = 0xFF;
    struct Heap {
        char* data;
        qsizetype size;
    };

    void Assign(QAnyStringView text);
    void Release();
    bool OnHeap() const { return static_cast<unsigned char>(bytes_[kInline]) == kOnHeap; }

    // Up to kInline bytes inline with their count in the last byte, or a Heap and kOnHeap.
    alignas(Heap) char bytes_[kInline + 1];
};

// Appends the UTF-16 form of UTF-8 text (an invalid byte becomes U+FFFD), for the few
// places that need UTF-16 for many names at once without a QString each.
void AppendUtf16(QUtf8StringView text, std::u16string& out);

}  // namespace tavlo
