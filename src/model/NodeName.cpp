/*
 * Stores a name as UTF-8, in the object itself when it fits in kInline bytes and otherwise in a
 * heap array. The byte at kInline tells which: it holds the inline length or the kOnHeap mark, and
 * Release and View go by it. AppendUtf16 separately decodes UTF-8 into UTF-16, putting U+FFFD for
 * a byte that fails its checks.
 */
#include "model/NodeName.h"

#include <QStringDecoder>
#include <cstdint>
#include <cstring>

#include "common/Utf8Bytes.h"

namespace tavlo {

void NodeName::Assign(QAnyStringView text) {
    static_assert(sizeof(Heap) <= kInline);
    std::string converted;
    const QByteArrayView bytes = Utf8Bytes(text, converted);
    // Copied before the old text is released: the new one may be a view of it.
    if (size_t(bytes.size()) <= kInline) {
        char copy[kInline];
        // An empty view may carry a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!bytes.isEmpty()) std::memcpy(copy, bytes.data(), size_t(bytes.size()));
        Release();
        std::memcpy(bytes_, copy, size_t(bytes.size()));
        bytes_[kInline] = static_cast<char>(bytes.size());
        return;
    }
    // Allocating before Release means that a failed allocation leaves the old name intact.
    const Heap heap{new char[size_t(bytes.size())], bytes.size()};
    std::memcpy(heap.data, bytes.data(), size_t(bytes.size()));
    Release();
    std::memcpy(bytes_, &heap, sizeof heap);
    bytes_[kInline] = static_cast<char>(kOnHeap);
}

void NodeName::Release() {
    if (!OnHeap()) return;
    Heap heap;
    std::memcpy(&heap, bytes_, sizeof heap);
    delete[] heap.data;
    // Length zero makes this an empty inline name, so a second Release does not delete the array
    // again.
    bytes_[kInline] = 0;
}

QUtf8StringView NodeName::View() const {
    if (!OnHeap()) return {bytes_, qsizetype(static_cast<unsigned char>(bytes_[kInline]))};
    Heap heap;
    std::memcpy(&heap, bytes_, sizeof heap);
    return {heap.data, heap.size};
}

QString NodeName::ToString() const {
    const QUtf8StringView view = View();
    // fromUtf8 drops a leading U+FEFF as a byte-order mark; in a name it is text.
    if (!QByteArrayView(view.data(), view.size()).startsWith("\xEF\xBB\xBF"))
        return view.toString();
    QStringDecoder keepingMarks(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                          QStringDecoder::Flag::ConvertInitialBom);
    return keepingMarks(QByteArrayView(view.data(), view.size()));
}

void AppendUtf16(QUtf8StringView text, std::u16string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            out.push_back(char16_t(lead));
            ++p;
            continue;
        }
        const int extra = lead >= 0xF0 && lead < 0xF5 ? 3
                          : lead >= 0xE0              ? 2
                          : lead >= 0xC2              ? 1
                                                      : -1;
        // The lead byte gives the top bits and each following byte adds six: E2 82 AC goes from
        // 0x2 to 0x82 to 0x20AC.
        char32_t c = extra == 3 ? lead & 0x07 : extra == 2 ? lead & 0x0F : lead & 0x1F;
        // The lead and all its following bytes must lie before end. With E2 82 at the end of the
        // text, 2 > 2 fails and p[2] is never read.
        bool valid = extra > 0 && end - p > extra;
        for (int i = 1; valid && i <= extra; ++i) {
            valid = (p[i] & 0xC0) == 0x80;
            c = c << 6 | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are no characters.
        valid = valid && !(extra == 2 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) &&
                !(extra == 3 && (c < 0x10000 || c > 0x10FFFF));
        if (!valid) {
            out.push_back(char16_t(0xFFFD));
            // Only one byte is skipped, so decoding resumes at the very next one; a cut-off E2 82
            // gives two U+FFFD.
            ++p;
        } else if (c >= 0x10000) {
            // Characters past U+FFFF need two UTF-16 units: U+1F600 becomes D83D DE00.
            out.push_back(QChar::highSurrogate(c));
            out.push_back(QChar::lowSurrogate(c));
            p += extra + 1;
        } else {
            out.push_back(char16_t(c));
            p += extra + 1;
        }
    }
}

}  // namespace tavlo
