/*
 * Tests two lists that keep the newest item at index 0, hold an item once and drop the oldest
 * beyond their capacity. One holds strings and can be saved to and loaded from a file; the other
 * holds a node, a link index and a caption, plus a current index that steps through the entries.
 * Stepping newer lowers the index and stepping older raises it, passing over entries that are
 * invalid or whose node is not in the given tree. Loading is looser than adding: it takes over the
 * lines as they stand, and the next Add restores the limit.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/AtomicFile.h"
#include "model/NodeTree.h"
#include "packages/Container.h"

namespace tavlo {
namespace {

QStringList Items(const TSinglenessStringList& list) {
    return list.Items();
}

TEST(TSinglenessStringList, NewestFirstEachOnceAtMostCapacity) {
    TSinglenessStringList list(15, "unused");
    // Sixteen items go into fifteen places, so "/p1" falls off and "/p2" becomes the last.
    for (int i = 1; i <= 16; ++i) list.Add(QString("/p%1").arg(i));
    ASSERT_EQ(list.Count(), 15);
    EXPECT_EQ(list.Item(0), "/p16");
    EXPECT_EQ(list.Item(14), "/p2");

    list.Add("/p12");  // the 5th newest
    EXPECT_EQ(list.Count(), 15);
    EXPECT_EQ(list.Item(0), "/p12");
    EXPECT_EQ(list.Item(1), "/p16");
    EXPECT_EQ(list.Item(14), "/p2");
    EXPECT_EQ(Items(list).count("/p12"), 1);

    list.Add("/P12");  // letter case counts
    EXPECT_EQ(list.Item(0), "/P12");
    EXPECT_EQ(list.Item(1), "/p12");

    const QStringList before = Items(list);
    // An empty string and the text "0" are both refused, so the list stays as it was.
    list.Add("");
    list.Add("0");
    EXPECT_EQ(Items(list), before);
}

class TSinglenessStringListFile : public ::testing::Test {
  protected:
    QString Path() const { return dir_.filePath("Reopeninfo"); }
    // The marker keeps a file that cannot be opened apart from an empty one, which would give no
    // bytes.
    QByteArray FileBytes() const {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void Write(const QByteArray& bytes) {
        // The file is closed when this object goes out of scope, so the bytes are on hand for a
        // Load that follows.
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QTemporaryDir dir_;
};

TEST_F(TSinglenessStringListFile, SaveAndLoadRoundTrip) {
    TSinglenessStringList list(15, Path());
    list.Add("/data/One");
    list.Add("/data/Café");
    ASSERT_TRUE(list.Save());
    // UTF-8 text, newest first, with CR LF after each line including the last.
    EXPECT_EQ(FileBytes(), "/data/Caf\xC3\xA9\r\n/data/One\r\n");

    TSinglenessStringList read(15, Path());
    read.Load();
    // Loading keeps the file's order. Passing the lines one by one through Add would turn it
    // round.
    EXPECT_EQ(Items(read), (QStringList{"/data/Café", "/data/One"}));
}

TEST_F(TSinglenessStringListFile, LoadTakesTheLinesAsTheyAre) {
    // Mixes all three line endings and leaves the last line without one. The single byte E9 is not
    // valid UTF-8 and is read as Windows-1252, where it is é.
    Write("D:\\Old\r\n/b\n/c\r/a 1252 \xE9");
    TSinglenessStringList list(15, Path());
    list.Add("/replaced");
    list.Load();
    EXPECT_EQ(Items(list), (QStringList{"D:\\Old", "/b", "/c", "/a 1252 é"}));
}

TEST_F(TSinglenessStringListFile, LongDamagedFileIsCutOnTheNextAdd) {
    QByteArray bytes;
    // Alternates the two lines, giving 150000 of each. Load neither merges the duplicates nor cuts
    // the list to 15.
    for (int i = 0; i < 300000; ++i) bytes += i % 2 ? "/same\r\n" : "/other\r\n";
    Write(bytes);
    TSinglenessStringList list(15, Path());
    list.Load();
    EXPECT_EQ(list.Count(), 300000);
    // Add removes every "/same", puts the new one in front and cuts the rest to capacity, leaving
    // 14 of "/other". Duplicates of other strings are not merged.
    list.Add("/same");
    EXPECT_EQ(Items(list), (QStringList{"/same", "/other", "/other", "/other", "/other", "/other",
                                        "/other", "/other", "/other", "/other", "/other", "/other",
                                        "/other", "/other", "/other"}));
}

TEST_F(TSinglenessStringListFile, MissingFileKeepsTheList) {
    TSinglenessStringList list(15, Path());
    list.Add("/kept");
    list.Load();
    EXPECT_EQ(Items(list), QStringList{"/kept"});
}

TEST_F(TSinglenessStringListFile, UnreadableFileIsDeleted) {
    ASSERT_TRUE(QDir().mkpath(dir_.filePath("folder")));
    // A link to a folder exists but cannot be opened for reading as a file, which sets this apart
    // from a missing file.
    ASSERT_TRUE(QFile::link(dir_.filePath("folder"), Path()));
    TSinglenessStringList list(15, Path());
    list.Load();
    EXPECT_EQ(list.Count(), 0);
    // Looks at the link itself, since exists() would follow it and answer for the folder.
    EXPECT_FALSE(QFileInfo(Path()).isSymLink());
}

TEST_F(TSinglenessStringListFile, FailedSaveKeepsTheOldFile) {
    Write("/old\r\n");
    TSinglenessStringList list(15, Path());
    list.Add("/new");
    // The callback returns an error number for the step it wants to fail and 0 for the others.
    // Failing at the rename leaves the old file untouched under its name.
    const Done saved =
        list.Save([](FileStep step, const QString&) { return step == FileStep::Rename ? EIO : 0; });
    EXPECT_FALSE(saved);
    EXPECT_FALSE(saved.Why().Text().isEmpty());
    EXPECT_EQ(FileBytes(), "/old\r\n");
}

class TSinglenessListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int i = 0; i < 20; ++i)
            nodes_.push_back(tree_.Insert(nullptr, -1, QString::number(i)));
    }
    // Items 0..count-1 for nodes 0..count-1.
    void Fill(TSinglenessList& list, int count) {
        // Adds from the highest number down because the last one added becomes item 0: a count of
        // 4 adds 3, 2, 1, 0.
        for (int i = count - 1; i >= 0; --i) list.Add(nodes_[i], 0, QString("link %1").arg(i));
    }
    TNodeTree tree_;
    // Borrowed pointers into tree_; one becomes dangling once its node is removed.
    std::vector<TNode*> nodes_;
};

TEST_F(TSinglenessListTest, SameNodeAndLinkIsOneEntry) {
    TSinglenessList list(15);
    list.Add(nodes_[0], 0, "first");
    list.Add(nodes_[0], 1, "other link");
    list.Add(nodes_[1], 0, "other node");
    // Node and link index together identify an entry. The caption does not count, so this replaces
    // "first" and moves the entry to the front.
    list.Add(nodes_[0], 0, "new text");
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Item(0).Caption, "new text");
    EXPECT_EQ(list.Item(0).LinkIndex, 0);
    EXPECT_EQ(list.Item(0).Node.Get(), nodes_[0]);
    EXPECT_TRUE(list.Item(0).Valid);
    EXPECT_EQ(list.Item(1).Caption, "other node");
    EXPECT_EQ(list.Item(2).Caption, "other link");

    list.Add(nullptr, 0, "no node");
    EXPECT_EQ(list.Count(), 3);
}

TEST_F(TSinglenessListTest, KeepsAtMostCapacityAndLeavesCurrentIndex) {
    TSinglenessList list(15);
    // The index is accepted although the list is still empty, and Add does not shift it along with
    // the entries.
    list.SetCurrentIndex(3);
    for (int i = 0; i < 16; ++i) list.Add(nodes_[i], 0, QString::number(i));
    ASSERT_EQ(list.Count(), 15);
    EXPECT_EQ(list.Item(0).Node.Get(), nodes_[15]);
    EXPECT_EQ(list.Item(14).Node.Get(), nodes_[1]);
    EXPECT_EQ(list.CurrentIndex(), 3);
}

TEST_F(TSinglenessListTest, EntriesOfDeletedNodesStayApart) {
    TSinglenessList list(15);
    list.Add(nodes_[0], 0, "a");
    list.Add(nodes_[1], 0, "b");
    // Destroying a node leaves its entry in the list with a null node.
    tree_.Remove(nodes_[0]);
    tree_.Remove(nodes_[1]);
    EXPECT_EQ(list.Item(0).Node.Get(), nullptr);
    EXPECT_EQ(list.Item(1).Node.Get(), nullptr);
    // Both old entries now have a null node and link index 0, so comparing nodes by Get() alone
    // would make them equal.
    list.Add(nodes_[2], 0, "c");
    EXPECT_EQ(list.Count(), 3);  // the two gone nodes are not taken for one
}

TEST_F(TSinglenessListTest, Stepping) {
    TSinglenessList list(15);
    Fill(list, 4);
    list.StepNewer(tree_);
    EXPECT_EQ(list.CurrentIndex(), 0);  // never below 0
    list.StepOlder(tree_);
    EXPECT_EQ(list.CurrentIndex(), 1);
    list.SetCurrentIndex(3);
    list.StepOlder(tree_);
    EXPECT_EQ(list.CurrentIndex(), 3);  // never past the last item
    list.StepNewer(tree_);
    EXPECT_EQ(list.CurrentIndex(), 2);
}

TEST_F(TSinglenessListTest, SteppingSkipsInvalidEntries) {
    TSinglenessList list(15);
    Fill(list, 4);
    // Entries keep their place and only lose their Valid flag.
    list.InvalidateAll();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(list.Item(i).Valid);
    list.StepOlder(tree_);
    EXPECT_EQ(list.CurrentIndex(), 3);  // none valid: the last item
    list.Add(nodes_[9], 0, "valid");    // 0 valid, 1..4 not
    // Goes from 3 past the invalid 2 and 1 to 0, the only valid entry.
    list.StepNewer(tree_);
    EXPECT_EQ(list.CurrentIndex(), 0);
    // No valid entry is older than 0, so the step ends on the last item although that one is
    // invalid.
    list.StepOlder(tree_);
    EXPECT_EQ(list.CurrentIndex(), 4);
}

TEST_F(TSinglenessListTest, SteppingNeverReachesANodeOutsideTheMainTree) {
    TSinglenessList list(15);
    Fill(list, 5);
    tree_.Remove(nodes_[1]);  // destroyed
    // Cut or deleted into a journal: alive, but in another tree or in none.
    TNodeTree journal;
    // Node 2 now belongs to another tree and node 3, below, to none. Both are still alive, so only
    // a check against the tree passed in can rule them out.
    journal.Adopt(nullptr, -1, tree_.Take(nodes_[2]));
    std::unique_ptr<TNode> detached = tree_.Take(nodes_[3]);
    for (int i : {1, 2, 3}) EXPECT_FALSE(list.Item(i).Reachable(tree_)) << i;
    EXPECT_TRUE(list.Item(2).Reachable(journal));

    // Starts at 0 and passes over 1, 2 and 3, although their Valid flags were never cleared.
    list.StepOlder(tree_);
    EXPECT_EQ(list.CurrentIndex(), 4);
    list.StepNewer(tree_);
    EXPECT_EQ(list.CurrentIndex(), 0);
}

}  // namespace
}  // namespace tavlo
