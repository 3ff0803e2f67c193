/*
 * Checks how a tree of nodes becomes outline text and how such text becomes a tree again, with the
 * indentation of a line giving the level of its node. The plain tests work in memory with
 * OutlineBytes and ReadOutline; the fixture at the end goes through WriteOutlineFile and
 * ReadOutlineFile in a temporary folder. BuildTree and DescribeTree put trees in and take them out
 * as tab-indented text, so an expected value looks much like the outline itself. Writing has one
 * strict form, while reading accepts many, and the round-trip tests tie the two together.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "common/AtomicFile.h"
#include "model/TreeObserver.h"
#include "storage/Outline.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::BuildTree;
using test::DescribeTree;

// A file that cannot be opened gives "<missing>" rather than empty bytes, so a comparison can tell
// a lost file from an empty one.
QByteArray FileContent(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The tree an outline reads as, or the error text.
QString ReadAs(const QByteArray& bytes) {
    TNodeTree tree;
    const Done result = ReadOutline(bytes, tree);
    // The error text takes the place of the tree, so a case that fails to read shows its reason in
    // the failed comparison.
    return result ? DescribeTree(tree) : QStringLiteral("error: ") + result.Why().Text();
}

TEST(OutlineWrite, WritesOneTabIndentedCrLfLinePerNodeInPreOrder) {
    TNodeTree tree;
    // The leading tabs set the level here and are not part of the name: "\t\tEpsilon" becomes a
    // node called Epsilon under Gamma, the last node of level 1 before it.
    BuildTree(tree, {"Alpha", "\tBeta", "\tGamma", "\t\tEpsilon", "Delta"});
    EXPECT_EQ(OutlineBytes(tree),
              QByteArray("Alpha\r\n\tBeta\r\n\tGamma\r\n\t\tEpsilon\r\nDelta\r\n"));
}

TEST(OutlineWrite, EmptyTreeIsEmptyFile) {
    TNodeTree tree;
    EXPECT_TRUE(OutlineBytes(tree).isEmpty());
}

TEST(OutlineWrite, TextsAreUtf8WithoutByteOrderMark) {
    TNodeTree tree;
    BuildTree(tree, {"Café €", "\t日本"});
    EXPECT_EQ(OutlineBytes(tree),
              QByteArray("Caf\xC3\xA9 \xE2\x82\xAC\r\n\t\xE6\x97\xA5\xE6\x9C\xAC\r\n"));
}

// Names that would change the structure are written without what breaks it, so the
// file always reads back, as the cleaned name, with the structure intact.
TEST(OutlineWrite, NamesThatWouldBreakTheOutlineRoundTripCleaned) {
    struct Case {
        const char* name;
        const char* written;
    } cases[] = {
        {"\tTabbed", "Tabbed"},
        {"  Spaced", "Spaced"},
        {"Two\r\nLines", "TwoLines"},
        {"Bare\rCR and\nLF", "BareCR andLF"},
        {"\r\n \tAfter break", "After break"},
        {" \t", ""},
        {"Inner \t tab stays", "Inner \t tab stays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TNodeTree tree;
        BuildTree(tree, {"Root", "\tBefore"});
        // The odd name goes in through Insert because BuildTree would take its leading tab as a
        // level and never store it in the node.
        TNode* odd = tree.Insert(tree.Root(0), -1, QString::fromUtf8(c.name));
        // A child below the odd node and a root after it show whether the structure survives.
        // Written raw, "Two\r\nLines" would make "Lines" a root of its own, and the child line at
        // level 2 would then be two levels below it, which ReadOutline refuses.
        tree.Insert(odd, -1, QStringLiteral("Child"));
        tree.Insert(nullptr, -1, QStringLiteral("Next root"));

        TNodeTree read;
        ASSERT_TRUE(ReadOutline(OutlineBytes(tree), read));
        EXPECT_EQ(DescribeTree(read), QStringLiteral("Root\n\tBefore\n\t") +
                                          QString::fromUtf8(c.written) +
                                          QStringLiteral("\n\t\tChild\nNext root"));
    }
}

// A reader takes a leading U+FEFF for a byte-order mark, so the first line never
// starts with one, nor with the indentation it would bare.
TEST(OutlineWrite, FirstLineLosesWhatWouldReadAsByteOrderMark) {
    TNodeTree tree;
    // Taking off the first mark bares a tab, and taking off the tab bares a second mark, so one
    // pass over each kind is not enough: the start has to be cleaned until neither is left. The
    // child keeps its mark, since its line starts with a tab and is not at the start of the file.
    TNode* first = tree.Insert(nullptr, -1, QStringView(u"\uFEFF\t\uFEFFFirst").toString());
    tree.Insert(first, -1, QStringView(u"\uFEFFChild").toString());
    // The literal is split after \xBF because a hex escape takes in every hex digit that follows,
    // and the C of "Child" is one.
    EXPECT_EQ(OutlineBytes(tree), QByteArray("First\r\n\t\xEF\xBB\xBF"
                                             "Child\r\n"));
    TNodeTree read;
    ASSERT_TRUE(ReadOutline(OutlineBytes(tree), read));
    EXPECT_EQ(DescribeTree(read), QStringView(u"First\n\t\uFEFFChild").toString());
}

// A line's level is its count of leading tabs and spaces, in any mix: " \tC" and "  D" are both at
// level 2 and become siblings under B. The first line counts as level 0 whatever its indentation,
// but later lines are not shifted with it: after "\t\tA", the line "\tB" is at level 1 and so a
// child of A.
TEST(OutlineRead, LenientRules) {
    struct Case {
        const char* name;
        // A QByteArray can carry its length, which the NUL case needs: "A\0B\r\n" is 5 bytes, and
        // a plain C string would end after the A. The texts are tried as UTF-8 line by line, and a
        // line that is not valid UTF-8 is read as Windows-1252, so \xE9 alone gives é while
        // \xC3\xA9 on another line gives é too.
        QByteArray bytes;
        QString tree;
    } cases[] = {
        {"empty file", "", ""},
        {"last line without line end", "A\r\n\tB", "A\n\tB"},
        {"final CR LF adds no node", "A\r\n", "A"},
        {"empty line is a root", "A\r\n\r\nB\r\n", "A\n\nB"},
        {"CR, LF and CR LF mixed", "A\rB\nC\r\nD", "A\nB\nC\nD"},
        {"LF CR is two line ends", "A\n\rB", "A\n\nB"},
        {"final lone CR", "A\r", "A"},
        {"spaces count as levels", "A\n B\n \tC\n  D", "A\n\tB\n\t\tC\n\t\tD"},
        {"smaller level: sibling of ancestor", "A\n\tB\n\t\tC\n\tD\nE\n\tF",
         "A\n\tB\n\t\tC\n\tD\nE\n\tF"},
        {"first line is a root whatever its level", "\t\tA\n\tB\nC", "A\n\tB\nC"},
        {"empty line under a child", "A\n\tB\n\t\n\t\tC", "A\n\tB\n\t\n\t\tC"},
        {"mark inside the file is text",
         "A\r\n\xEF\xBB\xBF"
         "B\r\n\t\xEF\xBB\xBF\xEF\xBB\xBF\tC",
         QStringView(u"A\n\uFEFFB\n\t\uFEFF\uFEFF\tC").toString()},
        {"marks around the first indentation skipped", "\xEF\xBB\xBF\t\xEF\xBB\xBF X\r\n\tY",
         "X\n\tY"},
        {"byte-order mark skipped",
         "\xEF\xBB\xBF"
         "A\r\n\tB\r\n",
         "A\n\tB"},
        {"UTF-8 texts", "Caf\xC3\xA9\r\n\t\xE2\x82\xAC", "Café\n\t€"},
        {"Windows-1252 texts", "Caf\xE9\r\n\t\x80 \x93x\x94", "Café\n\t€ “x”"},
        {"each line is decoded on its own", "\xC3\xA9\r\n\t\xE9\r\n\t\t\xE2\x82\xAC\r\n\t\t\x80",
         "é\n\té\n\t\t€\n\t\t€"},
        {"NUL bytes are text", QByteArray("A\0B\r\n", 5), QString::fromUtf8("A\0B", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAs(c.bytes), c.tree);
    }
}

// DescribeTree gives empty text for a tree with one unnamed root as well as for a tree without
// nodes, so this case has to count the nodes to tell "\r\n" from an empty file.
TEST(OutlineRead, OnlyALineEndIsOneEmptyRoot) {
    TNodeTree tree;
    ASSERT_TRUE(ReadOutline("\r\n", tree));
    ASSERT_EQ(tree.Count(), 1);
    EXPECT_EQ(tree.Root(0)->Text(), QString());
}

// A line may be at most one level deeper than the line before it. In "\tA\n\t\tB" the first line
// is placed at level 0, so B at level 2 skips a level, although its indentation is only one tab
// more than that of A. The message gives the level as counted in the file.
TEST(OutlineRead, LevelMoreThanOneBelowIsAnError) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* error;
        const char* partial;
    } cases[] = {
        {"two spaces under a root", "Root\r\n  Grandchild\r\n",
         "Invalid level (2) for item \"Grandchild\"", "Root"},
        {"three tabs under a child", "A\n\tB\n\t\t\tC\nD", "Invalid level (3) for item \"C\"",
         "A\n\tB"},
        {"indented second line after an indented first", "\tA\n\t\tB",
         "Invalid level (2) for item \"B\"", "A"},
        {"empty text", "A\n\t\t", "Invalid level (2) for item \"\"", "A"},
        {"Windows-1252 text in the message", "A\n\t\t\xE9t\xE9",
         "Invalid level (2) for item \"été\"", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TNodeTree tree;
        const Done result = ReadOutline(c.bytes, tree);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.Why().Text(), QString::fromUtf8(c.error));
        // The nodes read before the bad line stay.
        EXPECT_EQ(DescribeTree(tree), QString::fromUtf8(c.partial));
    }
}

TEST(OutlineRead, ReplacesTheTreeWithOneResetAndNoNodeNotifications) {
    struct Counter : TreeObserver {
        // Removals, moves, layout changes and node changes share one count, as none of them may
        // happen. Of each pair of notifications only one is counted, so a single reset gives 1 and
        // not 2.
        int resets = 0, inserts = 0, others = 0;
        void NodesAboutToBeInserted(TNode*, int, int) override { ++inserts; }
        void NodesInserted() override {}
        void NodeAboutToBeRemoved(TNode*, int) override { ++others; }
        void NodeRemoved() override {}
        void NodeAboutToBeMoved(TNode*, int, TNode*, int) override { ++others; }
        void NodeMoved() override {}
        void LayoutAboutToChange() override { ++others; }
        void LayoutChanged() override {}
        void NodeChanged(TNode*) override { ++others; }
        void TreeAboutToBeReset() override {}
        void TreeReset() override { ++resets; }
    } counter;
    TNodeTree tree;
    BuildTree(tree, {"Old", "\tOld child"});
    // The observer joins after BuildTree, so the inserts that make the old tree are not counted.
    // The counter is declared before the tree and outlives it, which matters when a failed
    // assertion leaves the test with the observer still attached.
    tree.AddObserver(&counter);
    ASSERT_TRUE(ReadOutline("New\r\n\tA\r\n\tB\r\n", tree));
    tree.RemoveObserver(&counter);
    EXPECT_EQ(DescribeTree(tree), "New\n\tA\n\tB");
    EXPECT_EQ(counter.resets, 1);
    EXPECT_EQ(counter.inserts, 0);
    EXPECT_EQ(counter.others, 0);
}

TEST(OutlineRead, HugeLineAndManyLines) {
    // 8 << 20 is 8,388,608 characters in a single line, without a line end, so the last line of
    // the input is also the huge one.
    QByteArray huge(8 << 20, 'x');
    huge.prepend("Root\r\n\t");
    TNodeTree tree;
    ASSERT_TRUE(ReadOutline(huge, tree));
    ASSERT_EQ(tree.Count(), 2);
    EXPECT_EQ(tree.Root(0)->Child(0)->Text().size(), 8 << 20);

    QByteArray many;
    // Even numbers add a root and odd ones a child of it, so 200,000 lines give 100,000 roots. The
    // tree still holds the two nodes of the first read, and the exact count shows that they were
    // replaced.
    for (int i = 0; i < 200000; ++i) many += i % 2 ? "\tc\n" : "r\n";
    ASSERT_TRUE(ReadOutline(many, tree));
    EXPECT_EQ(tree.Count(), 200000);
    EXPECT_EQ(tree.RootCount(), 100000);
}

TEST(OutlineRoundTrip, DeepAndWideTreesReadBackAsWritten) {
    TNodeTree tree;
    // An empty name is written as a line of nothing but its indentation, so the unnamed root and
    // its unnamed child are the nodes most easily lost on the way back.
    BuildTree(tree, {"R1", "\tC1", "\t\tG1", "\t\tG2", "\tC2", "R2", "", "\t", "R3 ünï"});
    // Root(2) is the unnamed root after R1 and R2. The chain starts at level 1 with d0 and ends
    // with d1999 at level 2000, whose line begins with 2000 tabs.
    TNode* deep = tree.Insert(tree.Root(2), -1, QStringLiteral("d0"));
    for (int depth = 1; depth < 2000; ++depth)
        deep = tree.Insert(deep, -1, QStringLiteral("d%1").arg(depth));

    TNodeTree read;
    ASSERT_TRUE(ReadOutline(OutlineBytes(tree), read));
    EXPECT_EQ(read.Count(), tree.Count());
    EXPECT_EQ(DescribeTree(read), DescribeTree(tree));
    EXPECT_EQ(OutlineBytes(read), OutlineBytes(tree));
}

// Whatever bytes come in: no crash, and a tree that was read writes an outline that
// reads back as the same tree.
TEST(OutlineRoundTrip, ArbitraryBytesReadSafelyAndRewriteStably) {
    // Found by fuzzing: byte-order marks that start a line inside the file, and one
    // after the first line's indentation.
    for (const char* found : {"RQALCUMK77u/CQoJCgkKCQoJ", "Ce+7vw=="}) {
        TNodeTree first, second;
        ASSERT_TRUE(ReadOutline(QByteArray::fromBase64(found), first));
        ASSERT_TRUE(ReadOutline(OutlineBytes(first), second));
        EXPECT_EQ(DescribeTree(second), DescribeTree(first)) << found;
    }

    // The fixed seed makes each run produce the same inputs, so a failure can be repeated; the hex
    // text in the messages gives the exact bytes.
    QRandomGenerator random(20240531);
    // Indentation, line ends and pieces of multi-byte sequences are what the reader acts on, and
    // uniform random bytes would rarely line them up. Three bytes in four come from this list, the
    // rest from the whole range of 256. The list has no closing NUL of its own, so sizeof counts
    // just its entries.
    const char alphabet[] = {'\t',   ' ',    '\r',   '\n',   'a', '\xEF',
                             '\xBB', '\xBF', '\xC3', '\xA9', '\0'};
    for (int round = 0; round < 500; ++round) {
        QByteArray bytes;
        const int size = random.bounded(200);
        for (int i = 0; i < size; ++i)
            bytes += random.bounded(4) ? alphabet[random.bounded(int(sizeof alphabet))]
                                       : char(random.bounded(256));
        TNodeTree tree;
        // Random indentation often skips a level, and such input is rightly refused; the round
        // trip is only required of input that was read.
        if (!ReadOutline(bytes, tree)) continue;
        TNodeTree again;
        ASSERT_TRUE(ReadOutline(OutlineBytes(tree), again)) << bytes.toHex().toStdString();
        EXPECT_EQ(DescribeTree(again), DescribeTree(tree)) << bytes.toHex().toStdString();
    }
}

// Each test gets its own fixture object and with it a new temporary folder, so TData.fam does not
// exist until the test makes it.
class OutlineFile : public ::testing::Test {
  protected:
    QString Path() const { return dir_.filePath(QStringLiteral("TData.fam")); }
    QTemporaryDir dir_;
};

TEST_F(OutlineFile, WritesAndReadsTheFile) {
    TNodeTree tree;
    BuildTree(tree, {"Alpha", "\tBeta", "\tGamma", "Delta"});
    const Done written = WriteOutlineFile(tree, Path());
    ASSERT_TRUE(written) << written.Why().Text().toStdString();
    EXPECT_EQ(FileContent(Path()), QByteArray("Alpha\r\n\tBeta\r\n\tGamma\r\nDelta\r\n"));

    TNodeTree read;
    ASSERT_TRUE(ReadOutlineFile(Path(), read));
    EXPECT_EQ(DescribeTree(read), DescribeTree(tree));
}

TEST_F(OutlineFile, MissingFileIsAnErrorAndLeavesTheTree) {
    TNodeTree tree;
    BuildTree(tree, {"Kept"});
    const Done result = ReadOutlineFile(Path(), tree);
    ASSERT_FALSE(result);
    EXPECT_FALSE(result.Why().Text().isEmpty());
    EXPECT_EQ(DescribeTree(tree), "Kept");

    // A folder of that name makes the path exist and yet be unreadable as a file, which a check
    // for existence alone would let through.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("TData.fam")));
    EXPECT_FALSE(ReadOutlineFile(Path(), tree));
    EXPECT_EQ(DescribeTree(tree), "Kept");
}

TEST_F(OutlineFile, FailedWriteAtAnyStepKeepsTheOldFile) {
    TNodeTree old;
    BuildTree(old, {"Old"});
    // This file stays in place through all four rounds below, so each failing step has the same
    // old content to keep.
    ASSERT_TRUE(WriteOutlineFile(old, Path()));
    TNodeTree tree;
    BuildTree(tree, {"New", "\tChild"});
    for (const FileStep failing :
         {FileStep::Create, FileStep::Write, FileStep::Sync, FileStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(failing));
        // The hook is asked at each step of the write; an error number makes that step fail and 0
        // lets it go on. With Rename failing, for example, the new content has been created,
        // written and synced before the error comes.
        const FileFaults faults = [failing](FileStep step, const QString&) {
            return step == failing ? EIO : 0;
        };
        const Done written = WriteOutlineFile(tree, Path(), {}, faults);
        ASSERT_FALSE(written);
        EXPECT_FALSE(written.Why().Text().isEmpty());
        EXPECT_EQ(FileContent(Path()), QByteArray("Old\r\n"));
        // The failed write must also clear away its temporary file. Since the folder is shared by
        // the rounds, a leftover from an earlier step would show up here as well.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"TData.fam"});
    }
}

}  // namespace
}  // namespace tavlo
