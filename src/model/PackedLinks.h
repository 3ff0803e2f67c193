#pragma once

#include <QAnyStringView>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "model/BlockSlabs.h"
#include "model/LinkRecord.h"

namespace tavlo {

// A node's links as a package stores them, packed into one allocation with their texts
// in UTF-8. A loaded package holds a million of these: as LinkList records each would
// cost five allocations and twice the bytes of text. A node unpacks its list on the first
// call that may change a record.
class PackedLinks {
  public:
    PackedLinks() = default;
    PackedLinks(PackedLinks&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    PackedLinks& operator=(PackedLinks&& other) noexcept;
    ~PackedLinks() { Release(); }

    explicit operator bool() const { return block_ != nullptr; }
    void Prefetch() const { __builtin_prefetch(block_); }
    int Count() const;
    // The kind; the known kinds come as their shared constants.
    QString Kind(int index) const;
    bool IsHyperlink(int index) const;
    QUtf8StringView Path(int index) const;
    QUtf8StringView Description(int index) const;
    // The node a "Hyperlink" record names; null for records of other kinds.
    NodeRef* Linked(int index) const;
    // Replaces one record's path, keeping everything else.
    void SetPath(int index, QAnyStringView path) { *this = WithPath(index, path); }
    // The same records in a block of their own but for one record's path; each
    // "Hyperlink" record names the same node.
    PackedLinks WithPath(int index, QAnyStringView path) const;
    // The records as a list; the packed form is empty afterwards.
    LinkListPtr Unpack();
    // The same records packed anew: one block copied, each "Hyperlink" record naming the
    // same node. Taken from the slabs when given, as for the copies of many lists.
    PackedLinks Copy(BlockSlabs* slabs = nullptr) const;

    // Collects records one by one; reusable after Finish.
    class Builder {
      public:
        // A builder of many lists takes their blocks from shared slabs.
        explicit Builder(bool manyLists = false) : manyLists_(manyLists) {}
        void Add(QAnyStringView kind, QAnyStringView path, QAnyStringView description);
        bool IsEmpty() const { return entries_.empty(); }
        PackedLinks Finish();

      private:
        struct Pending {
            uint8_t kind;
            uint32_t offset;  // of the record's texts in text_
        };
        std::vector<Pending> entries_;
        std::string text_;  // kept between nodes: clear() keeps its capacity
        int hyperlinks_ = 0;
        bool manyLists_;
        BlockSlabs slabs_;
    };

  private:
    struct Header;
    struct Entry;
    Header* Head() const;
    Entry* Entries() const;
    NodeRef* Refs() const;
    const char* TextsOf(int index) const;
    // The bytes of the block, up to the end of the last record's texts.
    size_t Size() const;
    void Release();

    char* block_ = nullptr;
};

}  // namespace tavlo
