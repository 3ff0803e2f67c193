#include "find/CaseBlindMatcher.h"

#include <QChar>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/Utf8Bytes.h"

namespace tavlo {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendFolded(char32_t c, std::string& out) {
    AppendUtf8(QChar::toCaseFolded(c), out);
}

// The next code point of UTF-8 text at i, which moves past it.
char32_t DecodeUtf8(QByteArrayView text, qsizetype& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    // The number of continuation bytes that must follow; -1 marks a byte from 0x80 to 0xBF, which
    // cannot start a character.
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (more < 0 || lead > 0xF4) return kReplacement;
    // The mask keeps the lead byte's payload bits. For E2 84 AA, more is 2 and the mask 0x0F, so c
    // starts as 2, becomes 0x84 and ends as 0x212A, the Kelvin sign.
    char32_t c = lead & (0x3F >> more);
    const char32_t least[] = {0, 0x80, 0x800, 0x10000};
    const int length = more;
    for (; more > 0; --more) {
        // The offending byte is not consumed, so the next call reads it as a lead byte and a
        // character after a cut-off sequence is kept.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return kReplacement;
        c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    // Refuses overlong forms, such as C0 80, which decodes to 0 where two bytes need at least
    // 0x80, as well as surrogates and values past the Unicode range.
    if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
    return c;
}

bool IsAscii(QByteArrayView text) {
    const char* p = text.data();
    qsizetype left = text.size();
    for (; left >= 8; p += 8, left -= 8) {
        uint64_t word;
        // Copying into a word allows eight bytes to be tested at once whatever the alignment of p.
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ULL) return false;
    }
    for (; left > 0; ++p, --left)
        if (static_cast<unsigned char>(*p) & 0x80) return false;
    return true;
}

inline unsigned char FoldAscii(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b | 0x20) : b;
}

}  // namespace

void AppendFoldedUtf8(QAnyStringView text, std::string& out) {
    text.visit([&out](auto view) {
        using View = decltype(view);
        if constexpr (std::is_same_v<View, QUtf8StringView>) {
            const QByteArrayView bytes(reinterpret_cast<const char*>(view.data()), view.size());
            for (qsizetype i = 0; i < bytes.size();) AppendFolded(DecodeUtf8(bytes, i), out);
        } else if constexpr (std::is_same_v<View, QLatin1StringView>) {
            // A Latin-1 byte is its own code point; the cast keeps bytes from 0x80 up from turning
            // negative.
            for (const char c : view) AppendFolded(static_cast<unsigned char>(c), out);
        } else {
            for (qsizetype i = 0; i < view.size(); ++i) {
                const char16_t unit = view[i].unicode();
                // A surrogate pair is joined, with the ++i consuming its second half; a surrogate
                // without its partner becomes U+FFFD.
                if (QChar::isHighSurrogate(unit) && i + 1 < view.size() &&
                    QChar::isLowSurrogate(view[i + 1].unicode()))
                    AppendFolded(QChar::surrogateToUcs4(unit, view[++i].unicode()), out);
                else
                    AppendFolded(QChar::isSurrogate(unit) ? kReplacement : unit, out);
            }
        }
    });
}

CaseBlindMatcher::CaseBlindMatcher(const QString& findText, MatchMode mode) : mode_(mode) {
    AppendFoldedUtf8(findText, needle_);
    needleAscii_ = IsAscii(QByteArrayView(needle_.data(), qsizetype(needle_.size())));
    // A byte the needle lacks before its last lets it move its whole length; one it has
    // lets it move to line that byte up with the needle's last such byte.
    const size_t size = needle_.size();
    const auto most = static_cast<uint8_t>(std::min<size_t>(std::max<size_t>(size, 1), 255));
    std::array<uint8_t, 256> folded;
    folded.fill(most);
    for (size_t i = 0; i + 1 < size; ++i)
        folded[static_cast<unsigned char>(needle_[i])] =
            static_cast<uint8_t>(std::min<size_t>(size - 1 - i, most));
    for (int byte = 0; byte < 256; ++byte)
        shift_[size_t(byte)] = folded[FoldAscii(static_cast<char>(byte))];
}

bool CaseBlindMatcher::Matches(QAnyStringView key) const {
    // An empty needle would be found at the start of every key. In AllName mode it goes on and
    // matches just an empty key.
    if (mode_ == MatchMode::AnyPart && needle_.empty()) return false;
    return key.visit([this](auto view) {
        if constexpr (std::is_same_v<decltype(view), QUtf8StringView>) {
            return MatchesUtf8(QByteArrayView(view.data(), view.size()));
        } else {
            folded_.clear();
            AppendFoldedUtf8(view, folded_);
            return MatchesFolded(folded_);
        }
    });
}

bool CaseBlindMatcher::MatchesUtf8(QByteArrayView key) const {
    // An ASCII key folds to ASCII, so a needle with any other character cannot occur in it.
    if (IsAscii(key)) return needleAscii_ && MatchesAscii(key);
    // Folding may turn a character into another of another length (K, the Kelvin sign,
    // becomes k), so such a key is folded whole first.
    folded_.clear();
    AppendFoldedUtf8(QUtf8StringView(key.data(), key.size()), folded_);
    return MatchesFolded(folded_);
}

bool CaseBlindMatcher::MatchesAscii(QByteArrayView key) const {
    const auto needleSize = qsizetype(needle_.size());
    if (mode_ == MatchMode::AllName && key.size() != needleSize) return false;
    if (needleSize == 0) return true;
    // Horspool's search: the needle is tried from its last byte back, and moves on by the
    // shift of the key's byte under its last, reading a fraction of a long key.
    const char* needle = needle_.data();
    const auto needleLast = static_cast<unsigned char>(needle[needleSize - 1]);
    for (qsizetype at = 0; at + needleSize <= key.size();) {
        const char under = key[at + needleSize - 1];
        if (FoldAscii(under) == needleLast) {
            qsizetype i = needleSize - 1;
            while (i > 0 && FoldAscii(key[at + i - 1]) == static_cast<unsigned char>(needle[i - 1]))
                --i;
            if (i == 0) return true;
        }
        at += shift_[static_cast<unsigned char>(under)];
    }
    return false;
}

bool CaseBlindMatcher::MatchesFolded(std::string_view folded) const {
    // Folded texts are whole UTF-8 characters, so a byte match is a character match.
    if (mode_ == MatchMode::AllName) return folded == needle_;
    return folded.find(needle_) != std::string_view::npos;
}

}  // namespace tavlo
