#pragma once

#include <QAnyStringView>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <string>

namespace tavlo {

// How a key must agree with the find text.
enum class MatchMode {
    AnyPart = 0,  // the key contains the find text; an empty find text matches nothing
    AllName = 1,  // the key equals the find text
};

// Tests keys (names, link paths) against a find text ignoring case, character by
// character as node names compare (Unicode case folding, see SameNodeName). Works on
// UTF-8 keys in place: most keys are ASCII and are folded byte by byte as they are read;
// the others are folded into a buffer first. One matcher serves one thread.
class CaseBlindMatcher {
  public:
    CaseBlindMatcher(const QString& findText, MatchMode mode);

    bool Matches(QAnyStringView key) const;

  private:
    bool MatchesUtf8(QByteArrayView key) const;
    bool MatchesAscii(QByteArrayView key) const;
    bool MatchesFolded(std::string_view folded) const;

    std::string needle_;  // the find text, case-folded, in UTF-8
    bool needleAscii_;
    // For an ASCII key: how far the needle may move on when the key's byte under its last
    // byte is this one (folded): past every place where it cannot match.
    std::array<uint8_t, 256> shift_;
    MatchMode mode_;
    mutable std::string folded_;  // a non-ASCII key, folded
};

// Appends the text case-folded, in UTF-8; a byte that is not UTF-8 becomes U+FFFD.
void AppendFoldedUtf8(QAnyStringView text, std::string& out);

}  // namespace tavlo
