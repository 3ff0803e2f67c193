#include <gtest/gtest.h>

#include <QStringList>

#include "model/NodeTree.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::BuildTree;
using test::DescribeTree;

TEST(NodeTree, AbsoluteIndicesFollowPreOrder) {
    TNodeTree tree;
    BuildTree(tree, {"R1", "\tC1", "\tC2", "R2"});
    const char* expected[] = {"R1", "C1", "C2", "R2"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(tree.NodeAt(i), nullptr);
        EXPECT_EQ(tree.NodeAt(i)->Text(), QString::fromUtf8(expected[i]));
        EXPECT_EQ(tree.AbsoluteIndex(tree.NodeAt(i)), i);
    }
    EXPECT_EQ(tree.NodeAt(-1), nullptr);
    EXPECT_EQ(tree.NodeAt(4), nullptr);
    EXPECT_EQ(tree.Count(), 4);
}

TEST(NodeTree, IndicesFollowInsertMoveAndRemove) {
    TNodeTree tree;
    BuildTree(tree, {"R1", "\tC1", "\tC2", "R2"});
    TNode* r2 = tree.Root(1);
    tree.Insert(r2, -1, QStringLiteral("D1"));
    EXPECT_EQ(DescribeTree(tree), "R1\n\tC1\n\tC2\nR2\n\tD1");

    ASSERT_TRUE(tree.Move(tree.Root(0)->Child(0), r2, 0));
    EXPECT_EQ(DescribeTree(tree), "R1\n\tC2\nR2\n\tC1\n\tD1");
    EXPECT_EQ(tree.AbsoluteIndex(r2->Child(1)), 4);

    tree.Remove(r2);
    EXPECT_EQ(DescribeTree(tree), "R1\n\tC2");
    EXPECT_EQ(tree.Count(), 2);
}

TEST(NodeTree, MoveWithinOneListLandsAtTheFinalRow) {
    TNodeTree tree;
    BuildTree(tree, {"A", "B", "C", "D"});
    ASSERT_TRUE(tree.Move(tree.Root(0), nullptr, 2));
    EXPECT_EQ(DescribeTree(tree), "B\nC\nA\nD");
    ASSERT_TRUE(tree.Move(tree.Root(3), nullptr, 0));
    EXPECT_EQ(DescribeTree(tree), "D\nB\nC\nA");
    for (int row = 0; row < 4; ++row) EXPECT_EQ(tree.Root(row)->Row(), row);
}

TEST(NodeTree, RefusesToMoveANodeIntoItsOwnSubtree) {
    TNodeTree tree;
    BuildTree(tree, {"A", "\tB", "\t\tC"});
    TNode* a = tree.Root(0);
    EXPECT_FALSE(tree.Move(a, a->Child(0)->Child(0), -1));
    EXPECT_FALSE(tree.Move(a, a, -1));
    EXPECT_EQ(DescribeTree(tree), "A\n\tB\n\t\tC");
}

TEST(NodeTree, TakingASubtreeClearsSelectionInsideIt) {
    TNodeTree tree;
    BuildTree(tree, {"A", "\tB", "C"});
    tree.Select(tree.Root(0)->Child(0));
    auto taken = tree.Take(tree.Root(0));
    EXPECT_EQ(tree.Selected(), nullptr);
    EXPECT_EQ(taken->Tree(), nullptr);
    EXPECT_EQ(taken->Child(0)->Tree(), nullptr);
    EXPECT_EQ(tree.AbsoluteIndex(taken.get()), -1);
    tree.Adopt(nullptr, 0, std::move(taken));
    EXPECT_EQ(DescribeTree(tree), "A\n\tB\nC");
}

TEST(NodeTree, WeakReferenceEmptiesWhenTheNodeIsDeleted) {
    TNodeTree tree;
    BuildTree(tree, {"A", "B"});
    NodeRef ref(tree.Root(1));
    EXPECT_EQ(ref.Get(), tree.Root(1));
    tree.Remove(tree.Root(1));
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST(NodeTree, DeepChainIsReleasedWithoutRecursion) {
    TNodeTree tree;
    TNode* parent = nullptr;
    for (int i = 0; i < 200000; ++i) parent = tree.Insert(parent, -1, QStringLiteral("n"));
    EXPECT_EQ(tree.Count(), 200000);
    tree.Clear();
    EXPECT_TRUE(tree.IsEmpty());
}

// Records what observers hear, in the order they hear it.
class Recorder : public TreeObserver {
  public:
    QStringList events;
    void NodesAboutToBeInserted(TNode*, int first, int) override {
        events << QString("insert %1").arg(first);
    }
    void NodesInserted() override { events << "inserted"; }
    void NodeAboutToBeRemoved(TNode*, int row) override { events << QString("remove %1").arg(row); }
    void NodeRemoved() override { events << "removed"; }
    void NodeAboutToBeMoved(TNode*, int from, TNode*, int to) override {
        events << QString("move %1 %2").arg(from).arg(to);
    }
    void NodeMoved() override { events << "moved"; }
    void LayoutAboutToChange() override { events << "layout"; }
    void LayoutChanged() override { events << "laid out"; }
    void NodeChanged(TNode* node) override { events << "changed " + node->Text(); }
    void TreeAboutToBeReset() override { events << "reset"; }
    void TreeReset() override { events << "was reset"; }
    void SelectionChanged(TNode*) override { events << "selected"; }
};

TEST(NodeTree, ObserversHearEveryChangeInPairs) {
    TNodeTree tree;
    Recorder recorder;
    tree.AddObserver(&recorder);
    tree.BeginReset();
    BuildTree(tree, {"B", "A"});
    tree.EndReset();
    tree.SetText(tree.Root(0), QStringLiteral("C"));
    tree.SortChildren(nullptr);
    tree.SortChildren(nullptr);  // already sorted: no layout change
    tree.Move(tree.Root(0), nullptr, 1);
    tree.Insert(nullptr, 0, QStringLiteral("D"));
    tree.Remove(tree.Root(0));
    EXPECT_EQ(recorder.events.join(", ").toStdString(),
              "reset, was reset, changed C, layout, laid out, move 0 2, moved, "
              "insert 0, inserted, remove 0, removed");
}

}  // namespace
}  // namespace tavlo
