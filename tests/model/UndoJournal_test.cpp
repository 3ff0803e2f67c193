/*
 * Drives an undo journal through recording, undoing and redoing, and checks its entries and the
 * captions and enabled states of its two commands. The journal is a list with a cursor: entries
 * before it are done and can be undone, those after it are undone and can be redone. The fixture's
 * Undo and Redo move only the cursor and replay nothing on the tree. Recording with undone entries
 * left discards them.
 */
#include <gtest/gtest.h>

#include "model/UndoJournal.h"
#include "model/UndoKinds.h"
#include "support/TreeFixture.h"

namespace tavlo::test {
namespace {

// A journal over a small tree whose first root stands for any recorded node.
class UndoJournalTest : public ::testing::Test {
  protected:
    void SetUp() override { BuildTree(tree_, {"A", "\tA1", "B"}); }

    // Trim comes first and makes room for the entry about to be recorded: at 200 entries it leaves
    // 199, so the count is 200 again afterwards.
    void Cut() {
        journal_.Trim(kUndoLimit);
        journal_.RecordCopy(UndoKind::Cut, tree_.Root(0));
    }
    // What undo and redo do to the journal, without a tree to change.
    void Undo() {
        // A failed ASSERT returns from this helper only, so the cursor stays put but the calling
        // test goes on.
        ASSERT_NE(journal_.EntryToUndo(), nullptr);
        journal_.SteppedBack();
    }
    void Redo() {
        ASSERT_NE(journal_.EntryToRedo(), nullptr);
        journal_.SteppedForward();
    }
    void ExpectCommands(const QString& undo, bool undoEnabled, const QString& redo,
                        bool redoEnabled) {
        EXPECT_EQ(journal_.UndoCommand().caption, undo);
        EXPECT_EQ(journal_.UndoCommand().enabled, undoEnabled);
        EXPECT_EQ(journal_.RedoCommand().caption, redo);
        EXPECT_EQ(journal_.RedoCommand().enabled, redoEnabled);
    }

    TNodeTree tree_;
    TUndoJournal journal_;
};

TEST_F(UndoJournalTest, CaptionsNameTheEntryWithoutABlankAfterRecordingAndWithOneAfterReplay) {
    ExpectCommands("&Undo", false, "&Redo", false);
    Cut();
    ExpectCommands("&Undo(Cut)", true, "&Redo", false);
    journal_.RecordRename(tree_.Root(1), "Old", 2);
    ExpectCommands("&Undo(Rename)", true, "&Redo", false);
    // The cursor now stands between the two entries, so each command names the neighbour on its
    // side: Cut to undo, Rename to redo.
    Undo();
    ExpectCommands("&Undo (Cut)", true, "&Redo (Rename)", true);
    Undo();
    ExpectCommands("&Undo", false, "&Redo (Cut)", true);
    EXPECT_EQ(journal_.EntryToUndo(), nullptr);
    Redo();
    ExpectCommands("&Undo (Cut)", true, "&Redo (Rename)", true);
    Redo();
    ExpectCommands("&Undo (Rename)", true, "&Redo", false);
    EXPECT_EQ(journal_.EntryToRedo(), nullptr);
}

TEST_F(UndoJournalTest, AnEmptyJournalHasNothingToUndoOrRedo) {
    EXPECT_EQ(journal_.EntryToUndo(), nullptr);
    EXPECT_EQ(journal_.EntryToRedo(), nullptr);
    journal_.SteppedBack();
    journal_.SteppedForward();
    ExpectCommands("&Undo", false, "&Redo", false);
}

TEST_F(UndoJournalTest, AFullJournalKeepsTheNewestTwoHundredEntries) {
    for (int i = 0; i < 250; ++i) {
        Cut();
        ASSERT_LE(journal_.Count(), kUndoLimit);
    }
    EXPECT_EQ(journal_.Count(), 200);
    // The 250 recordings left 200 entries, so 200 undos succeed and the next would find null.
    for (int i = 0; i < 200; ++i) Undo();
    EXPECT_EQ(journal_.EntryToUndo(), nullptr);
    ExpectCommands("&Undo", false, "&Redo (Cut)", true);
}

TEST_F(UndoJournalTest, RecordingDiscardsTheUndoneEntries) {
    for (int i = 0; i < 5; ++i) Cut();
    Undo();
    Undo();
    Undo();
    // Two of the five entries are still done here; the three undone ones are dropped and the new
    // one makes three.
    Cut();
    EXPECT_EQ(journal_.Count(), 3);
    EXPECT_EQ(journal_.Done(), 3);
    ExpectCommands("&Undo(Cut)", true, "&Redo", false);
    EXPECT_EQ(journal_.EntryToRedo(), nullptr);
}

TEST_F(UndoJournalTest, TrimCountsUndoneEntries) {
    struct Case {
        int done, undone, left;
    };
    // 199 done and one undone: the oldest and the undone go, the new one comes.
    // 200 undone: the trim takes the cursor's entry, so all that is left is discarded.
    for (const Case c : {Case{199, 1, 199}, Case{10, 5, 11}, Case{0, 200, 1}, Case{150, 50, 150}}) {
        journal_.Clear();
        for (int i = 0; i < c.done + c.undone; ++i) Cut();
        for (int i = 0; i < c.undone; ++i) Undo();
        // With 150 done and 50 undone the list is full: the trim drops the oldest, leaving 149
        // done, recording discards the 50, and the new entry makes 150. With 10 and 5 nothing is
        // trimmed, so 10 + 1 = 11 remain.
        Cut();
        EXPECT_EQ(journal_.Count(), c.left) << c.done << " done, " << c.undone << " undone";
        EXPECT_EQ(journal_.Done(), c.left);
    }
}

TEST_F(UndoJournalTest, UncappedKindsGrowPastTheLimitUntilTheNextCappedOne) {
    // No Trim goes before these recordings, so the list passes 200; the one in Cut then takes it
    // from 205 down to 199 before the new entry is added.
    for (int i = 0; i < 205; ++i) journal_.RecordSnapshot(UndoKind::ChangeProperty, tree_.Root(0));
    EXPECT_EQ(journal_.Count(), 205);
    Cut();
    EXPECT_EQ(journal_.Count(), 200);
}

TEST_F(UndoJournalTest, AGroupIsOneStepAndAnEmptyOneEnablesNothing) {
    journal_.BeginGroup(UndoKind::DropFilesOnTree);
    // The group's entry is in the list at once, but while it has no sub-entries there is nothing
    // to undo and the command stays disabled.
    ExpectCommands("&Undo", false, "&Redo", false);
    EXPECT_EQ(journal_.Count(), 1);
    for (int i = 0; i < 5; ++i) journal_.AddGroupCopy(tree_.Root(i % 2));
    ExpectCommands("&Undo(Drag and drop File To Tree View)", true, "&Redo", false);
    ASSERT_EQ(journal_.Count(), 1);
    EXPECT_EQ(journal_.At(0).subEntries.size(), 5u);
    EXPECT_EQ(journal_.At(0).subEntries[0].name, UndoKind::AddNode);
    // Only a replace-all group takes snapshots.
    journal_.AddGroupSnapshot(tree_.Root(0));
    EXPECT_EQ(journal_.At(0).subEntries.size(), 5u);
    journal_.BeginGroup(UndoKind::ReplaceAllLinkPaths);
    for (int i = 0; i < 3; ++i) journal_.AddGroupSnapshot(tree_.Root(1));
    ExpectCommands("&Undo(Replace All Link Path)", true, "&Redo", false);
    EXPECT_EQ(journal_.Count(), 2);
    EXPECT_EQ(journal_.At(1).subEntries.size(), 3u);
}

TEST_F(UndoJournalTest, SubEntriesNeedAnOpenGroup) {
    journal_.AddGroupCopy(tree_.Root(0));
    journal_.AddGroupSnapshot(tree_.Root(0));
    EXPECT_EQ(journal_.Count(), 0);
    ExpectCommands("&Undo", false, "&Redo", false);
}

TEST_F(UndoJournalTest, CopiesAreTakenAtRecordingAndIndicesReadFromTheTree) {
    AddLink(tree_.Root(0), "Local OR LAN", "/a.txt");
    journal_.RecordCopy(UndoKind::Paste, tree_.Root(0)->Child(0));
    journal_.RecordSnapshot(UndoKind::ChangeProperty, tree_.Root(0));
    tree_.SetText(tree_.Root(0), "Changed");
    AddLink(tree_.Root(0), "Local OR LAN", "/b.txt");

    const UndoEntry& paste = journal_.At(0);
    // In preorder A is 0 and A1 is 1, so A1's parent index is 0; the root A has -1 for its parent.
    EXPECT_EQ(paste.position.NodeIndex, 1);
    EXPECT_EQ(paste.position.ParentIndex, 0);
    EXPECT_EQ(paste.saved.front()->Text(), "A1");
    const UndoEntry& snapshot = journal_.At(1);
    EXPECT_EQ(snapshot.position.NodeIndex, 0);
    EXPECT_EQ(snapshot.position.ParentIndex, -1);
    // "/a.txt" was added before the snapshot and "/b.txt" after it, so a count of 1 shows that the
    // saved node is a copy and not the live one.
    ASSERT_EQ(snapshot.saved.front()->LinkCount(), 1);
    EXPECT_EQ(snapshot.saved.front()->Links()->At(0)->FPlaceName, "/a.txt");
}

TEST_F(UndoJournalTest, DeleteAndEmptyRecycleBinTakeTheNodesOutOfTheTree) {
    journal_.RecordDelete(tree_.Root(0));
    EXPECT_EQ(DescribeTree(tree_), "B");
    EXPECT_EQ(journal_.At(0).saved.front()->ChildCount(), 1);
    // B is still in the tree and the new nodes go behind it, which makes Bin root 1.
    BuildTree(tree_, {"Bin", "\tX", "\t\tX1", "\tY"});
    TNode* bin = tree_.Root(1);
    journal_.RecordEmptyRecycleBin(bin);
    EXPECT_FALSE(bin->HasChildren());
    const UndoEntry& emptied = journal_.At(1);
    ASSERT_EQ(emptied.saved.size(), 2u);
    EXPECT_EQ(emptied.saved[0]->Text(), "X");
    EXPECT_EQ(emptied.saved[1]->Text(), "Y");
    ExpectCommands("&Undo(Empty Recycle bin)", true, "&Redo", false);
}

TEST_F(UndoJournalTest, ClearForgetsEverythingAndTellsTheCommands) {
    int told = 0;
    const Subscription heard = journal_.OnCommandsChanged([&] { ++told; });
    Cut();
    Cut();
    Undo();
    // Recording and undoing may have told the listener too; from zero, only what Clear tells is
    // counted.
    told = 0;
    journal_.Clear();
    EXPECT_GT(told, 0);
    EXPECT_EQ(journal_.Count(), 0);
    ExpectCommands("&Undo", false, "&Redo", false);
    EXPECT_EQ(journal_.EntryToRedo(), nullptr);
}

}  // namespace
}  // namespace tavlo::test
