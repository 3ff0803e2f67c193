/*
 * Pins down how the text of a link's path is read: which kind a leading marker gives it, how
 * markers are put on and cut off, what counts as a web address and when a path is broken. The
 * tables pair a path with the expected answer and name the path when a row fails. The broken-path
 * checks use a real temporary folder, since that answer depends on what is on disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "model/LinkPath.h"
#include "model/LinkRecord.h"

namespace tavlo {
namespace {

struct KindCase {
    const char* path;
    const QString& kind;
};

// Web addresses get no kind of their own here: the http row is LocalOrLan like the other paths
// without a marker, and so is C:\{Hyperlink}, whose marker comes after three other characters.
TEST(LinkPath, KindOfPathLooksOnlyAtTheTrimmedBeginning) {
    const KindCase cases[] = {
        {"{Hyperlink} Work\\Memo", LinkKind::Hyperlink},
        {"  {hyperlink} Work", LinkKind::Hyperlink},
        {"{HYPERLINK}", LinkKind::Hyperlink},
        {"{DataPackage} /home/songs", LinkKind::DataPackage},
        {"\t{datapackage}/x", LinkKind::DataPackage},
        {"C:\\{Hyperlink}", LinkKind::LocalOrLan},
        {"{Hyper link} Work", LinkKind::LocalOrLan},
        {"http://example.org", LinkKind::LocalOrLan},
        {"", LinkKind::LocalOrLan},
    };
    for (const KindCase& c : cases)
        EXPECT_EQ(KindOfPath(QString::fromUtf8(c.path)), c.kind) << c.path;
}

TEST(LinkPath, AddPrefixJoinsWithOneSpaceAndStripPrefixUndoesIt) {
    EXPECT_EQ(AddPrefix(kHyperlinkPrefix, "Work\\Memo"), "{Hyperlink} Work\\Memo");
    EXPECT_EQ(AddPrefix(kDataPackagePrefix, "D:\\Songs"), "{DataPackage} D:\\Songs");
    EXPECT_EQ(StripPrefix(kHyperlinkPrefix, AddPrefix(kHyperlinkPrefix, "Work\\Memo")),
              "Work\\Memo");
}

struct StripCase {
    const QString& prefix;
    const char* path;
    const char* expected;
};

// The path is trimmed, as many characters as the prefix has are cut, and the rest is trimmed
// again. {Hyperlink} has 11, so C:\abcdefgh\x leaves \x, while short, with only 5, leaves nothing.
// The caller must know beforehand that the prefix is there.
TEST(LinkPath, StripPrefixCutsThePrefixLengthWithoutLookingForIt) {
    const StripCase cases[] = {
        {kHyperlinkPrefix, "{Hyperlink}Work\\Memo", "Work\\Memo"},
        {kHyperlinkPrefix, "  {Hyperlink}   Work\\Memo  ", "Work\\Memo"},
        {kHyperlinkPrefix, "C:\\abcdefgh\\x", "\\x"},
        {kHyperlinkPrefix, "{Hyperlink}", ""},
        {kHyperlinkPrefix, "short", ""},
        {kDataPackagePrefix, "{DataPackage} /home/songs", "/home/songs"},
        {kDataPackagePrefix, "{datapackage}x", "x"},
    };
    for (const StripCase& c : cases)
        EXPECT_EQ(StripPrefix(c.prefix, QString::fromUtf8(c.path)), QString::fromUtf8(c.expected))
            << c.path;
}

struct UrlCase {
    const char* path;
    bool url;
};

// The bare www and the one-slash ftp:/ rows show that part of a beginning is not enough.
TEST(LinkPath, IsUrlKnowsFiveBeginningsIgnoringCase) {
    const UrlCase cases[] = {
        {"http://example.org", true},
        {"HTTPS://example.org", true},
        {"WWW.example.org", true},
        {"  www.example.org  ", true},
        {"ftp://files.example.org", true},
        {"mms://stream.example.org", true},
        {"C:\\docs\\WWW.example.txt", false},
        {"/home/www.example/index.html", false},
        {"mailto:someone@example.org", false},
        {"file:///home/x", false},
        {"ftp:/missing-slash", false},
        {"www", false},
        {"", false},
        {"   ", false},
    };
    for (const UrlCase& c : cases) EXPECT_EQ(IsUrl(QString::fromUtf8(c.path)), c.url) << c.path;
}

TEST(LinkPath, IsBrokenPathOnlyForMissingLocalPaths) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("present.txt");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.close();

    EXPECT_FALSE(IsBrokenPath(file));
    EXPECT_FALSE(IsBrokenPath("  " + file + "  "));
    EXPECT_FALSE(IsBrokenPath(dir.path()));
    EXPECT_TRUE(IsBrokenPath(dir.filePath("missing.txt")));
    EXPECT_TRUE(IsBrokenPath(dir.filePath("missing/folder")));
    // A blank path names nothing to look for, so it does not count as broken.
    EXPECT_FALSE(IsBrokenPath(""));
    EXPECT_FALSE(IsBrokenPath("   "));
    EXPECT_FALSE(IsBrokenPath("www.example.org/nowhere"));
    EXPECT_FALSE(IsBrokenPath("https://example.org/nowhere"));
    // A mail address is never looked for on disk.
    EXPECT_FALSE(IsBrokenPath("mailto:someone@example.org"));
    EXPECT_FALSE(IsBrokenPath(" MAILTO:someone@example.org"));
    // Here mailto: is inside the path rather than at its beginning, so the path is looked up and
    // found missing.
    EXPECT_TRUE(IsBrokenPath(dir.filePath("mailto:someone@example.org")));
}

}  // namespace
}  // namespace tavlo
