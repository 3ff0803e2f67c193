/*
 * Checks that a selection bound to one tree keeps up with that tree's changes by itself: each test
 * selects a node, changes a tree and reads the selection back. The fixture rebuilds roots A and D,
 * with B under A and C under B, before each test. A node stays selected as long as it stays in the
 * tree, wherever it moves.
 */
#include <gtest/gtest.h>

#include "model/NodePaths.h"
#include "model/NodeTree.h"
#include "model/SubtreeCopies.h"
#include "model/TreeSelection.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::BuildTree;

class TreeSelectionTest : public ::testing::Test {
  protected:
    void SetUp() override { BuildTree(tree_, {"A", "\tB", "\t\tC", "D"}); }

    TNode* Node(const char* path) { return FindNodeByPath(path, tree_); }

    // Declared before selection_, which is constructed from it and is therefore destroyed first.
    TNodeTree tree_;
    TreeSelection selection_{tree_};
};

TEST_F(TreeSelectionTest, GoesNoneWhenTheNodeOrAnAncestorLeavesTheTree) {
    for (const char* removed : {"A\\B\\C", "A\\B", "A"}) {
        tree_.Clear();
        BuildTree(tree_, {"A", "\tB", "\t\tC", "D"});
        selection_.Select(Node("A\\B\\C"));
        // Still alive, held elsewhere as the clipboard holds a cut node.
        auto taken = tree_.Take(Node(removed));
        EXPECT_EQ(selection_.Selected(), nullptr) << removed;
        tree_.Adopt(nullptr, -1, std::move(taken));  // back in: no longer selected
        EXPECT_EQ(selection_.Selected(), nullptr) << removed;
    }
}

TEST_F(TreeSelectionTest, StaysThroughOtherRemovalsMovesAndRenames) {
    TNode* b = Node("A\\B");
    selection_.Select(b);
    tree_.Remove(Node("D"));
    tree_.Move(b, nullptr, -1);
    tree_.SetText(b, "Z");
    EXPECT_EQ(selection_.Selected(), b);
}

TEST_F(TreeSelectionTest, GoesNoneWithAClearedTreeAndAfterRemovalsInABulkChange) {
    selection_.Select(Node("A\\B"));
    tree_.Clear();
    EXPECT_EQ(selection_.Selected(), nullptr);

    BuildTree(tree_, {"A", "\tB", "D"});
    selection_.Select(Node("A\\B"));
    tree_.BeginReset();
    // taken keeps A and B alive, so the selection must empty because B left the tree, not because
    // B was deleted.
    auto taken = tree_.Take(Node("A"));
    tree_.EndReset();
    EXPECT_EQ(selection_.Selected(), nullptr);
}

TEST_F(TreeSelectionTest, AnotherTreeHasNoPartInIt) {
    selection_.Select(Node("A\\B"));
    TNodeTree copy;
    CopySubtree(Node("A"), nullptr, true, CopyPosition::Last, copy);
    copy.Clear();
    EXPECT_EQ(selection_.Selected(), Node("A\\B"));
}

}  // namespace
}  // namespace tavlo
