/*
 * Checks three text helpers with tables of input and expected output: removing a piece, splitting
 * at a separator, and replacing in one of several modes. The cases dwell on the edges, such as
 * empty text, an empty search text and separators at either end.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "common/TextPieces.h"

namespace tavlo {
namespace {

// In "aabb" taking out the middle "ab" joins a new "ab", which goes too, so nothing is left. Three
// backslashes less a pair leave one. Case counts, and an empty piece removes nothing.
TEST(TextPieces, RemoveAllSearchesAgainAfterEachRemoval) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"abcabc", "b", "acac"},
        {"aabb", "ab", ""},
        {"xaabbx", "ab", "xx"},
        {"AaA", "a", "AA"},
        {"text", "", "text"},
        {"", "a", ""},
        {"C:\\\\\\dir", "\\\\", "C:\\dir"},
    };
    for (const auto& [text, piece, expected] : cases)
        EXPECT_EQ(RemoveAll(QString::fromUtf8(text), QString::fromUtf8(piece)),
                  QString::fromUtf8(expected))
            << text << " - " << piece;
}

// A separator at the very end closes the last piece without starting an empty one: "a\" gives one
// piece, "a\\" gives "a" and "". An empty separator leaves the text whole, and empty text adds
// nothing.
TEST(TextPieces, SplitTextAppendsThePieces) {
    const std::tuple<const char*, const char*, QStringList> cases[] = {
        {"a\\b", "\\", {"a", "b"}},
        {"a\\\\b", "\\", {"a", "", "b"}},
        {"\\a", "\\", {"", "a"}},
        {"a\\", "\\", {"a"}},
        {"a\\\\", "\\", {"a", ""}},
        {"\\", "\\", {""}},
        {"abc", "\\", {"abc"}},
        {"", "\\", {}},
        {"one::two", "::", {"one", "two"}},
        {"abc", "", {"abc"}},
    };
    for (const auto& [text, separator, expected] : cases) {
        // The entry already there shows that pieces are added behind it and the list is not
        // cleared.
        QStringList list{"kept"};
        SplitText(QString::fromUtf8(text), QString::fromUtf8(separator), list);
        EXPECT_EQ(list, QStringList{"kept"} + expected) << text;
    }
}

struct ReplaceCase {
    const char* text;
    const char* find;
    const char* replacement;
    // 0 replaces the whole text, 1 a match at the start, 2 the first match anywhere, 3 a single
    // character at the end. Mode 4 changes nothing.
    int mode;
    const char* expected;
};

TEST(TextPieces, ReplaceByModeIgnoringCase) {
    const ReplaceCase cases[] = {
        {"anything", "x", "whole", 0, "whole"},
        {"anything", "", "whole", 0, "whole"},
        {"Alpha\\file.txt", "alpha", "Beta", 1, "Beta\\file.txt"},
        {"x\\Alpha\\file.txt", "alpha", "Beta", 1, "x\\Alpha\\file.txt"},
        {"c:\\old\\a.txt", "C:\\Old", "D:\\New", 2, "D:\\New\\a.txt"},
        {"/Old/x/OLD/y", "old", "new", 2, "/new/x/OLD/y"},
        {"/a/b", "zzz", "new", 2, "/a/b"},
        {"C:\\Songs\\", "\\", "", 3, "C:\\Songs"},
        {"/home/songs/", "/", "\\", 3, "/home/songs\\"},
        {"abC", "c", "D", 3, "abD"},
        {"C:\\Songs", "\\", "", 3, "C:\\Songs"},
        {"C:\\Songs\\\\", "\\\\", "", 3, "C:\\Songs\\\\"},  // a find of two characters
        {"", "\\", "", 3, ""},
        {"text", "", "new", 1, "text"},
        {"text", "", "new", 2, "text"},
        {"text", "", "new", 3, "text"},
        {"text", "t", "new", 4, "text"},
    };
    for (const ReplaceCase& c : cases)
        EXPECT_EQ(ReplaceByMode(QString::fromUtf8(c.text), QString::fromUtf8(c.find),
                                QString::fromUtf8(c.replacement), c.mode),
                  QString::fromUtf8(c.expected))
            << c.text << " mode " << c.mode;
}

}  // namespace
}  // namespace tavlo
