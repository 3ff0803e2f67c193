#include "undo/UndoReplay.h"

#include <gtest/gtest.h>

#include "model/UndoKinds.h"
#include "packages/OpenPackage.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

const char* const kSpecialNodesOnly = "Bookmark [Book Mark:]\nRecycle Bin [Recycle Station:]";

// The window as undo and redo see it: what they select.
class SelectionHost : public ReplayHost {
  public:
    void SelectNode(TNode* node) override { selected = node; }
    void ShowNode(TNode*) override {}
    TNode* selected = nullptr;
};

// Undo and redo replay the open package's own journal on its tree, and mark it modified;
// once the package holds another tree, there is nothing left to replay.
TEST(UndoReplay, ReplaysThePackagesJournalUntilItsTreeIsReplaced) {
    OpenPackage package;
    package.StartNew();
    TNode* added = package.Tree().Insert(nullptr, -1, "Notes");
    package.Journal().RecordCopy(UndoKind::AddRootNode, added);
    const QString withNotes = test::DescribeTreeWithLinks(package.Tree());
    SelectionHost host;
    SilentPerson nobody;

    Undo(package.Journal(), package, host, nobody);
    EXPECT_EQ(test::DescribeTreeWithLinks(package.Tree()), kSpecialNodesOnly);
    EXPECT_TRUE(package.IsModified());
    EXPECT_TRUE(package.Journal().RedoCommand().enabled);

    Redo(package.Journal(), package, host, nobody);
    EXPECT_EQ(test::DescribeTreeWithLinks(package.Tree()), withNotes);
    ASSERT_NE(host.selected, nullptr);
    EXPECT_EQ(host.selected->Text(), "Notes");

    package.StartNew();
    package.Tree().Insert(nullptr, -1, "Other");
    const QString other = test::DescribeTreeWithLinks(package.Tree());
    Undo(package.Journal(), package, host, nobody);
    Redo(package.Journal(), package, host, nobody);
    EXPECT_EQ(test::DescribeTreeWithLinks(package.Tree()), other);
    EXPECT_FALSE(package.IsModified());
}

}  // namespace
}  // namespace tavlo
