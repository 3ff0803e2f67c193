#include <gtest/gtest.h>

#include <QStringList>
#include <random>
#include <vector>

#include "model/NodeTree.h"
#include "support/RecordingObserver.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::BuildTree;
using test::DescribeTree;
using test::RecordingObserver;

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

TEST(NodeTree, TakingASubtreeDetachesItUntilAdopted) {
    TNodeTree tree;
    BuildTree(tree, {"A", "\tB", "C"});
    auto taken = tree.Take(tree.Root(0));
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

// Copies, moves and assignments share one anchor, which outlives the node and its tree.
TEST(NodeTree, WeakReferencesOutliveTheirNodeAndTree) {
    NodeRef kept;
    NodeRef other;
    {
        TNodeTree tree;
        BuildTree(tree, {"A", "B"});
        NodeRef first(tree.Root(0));
        NodeRef copy = first;
        NodeRef moved = std::move(copy);
        kept = moved;
        other = NodeRef(tree.Root(1));
        EXPECT_EQ(kept, first);
        EXPECT_FALSE(kept == other);
        EXPECT_EQ(kept.Get(), tree.Root(0));
        first.Reset();
        EXPECT_EQ(first.Get(), nullptr);
        EXPECT_EQ(kept.Get(), tree.Root(0));
    }
    EXPECT_EQ(kept.Get(), nullptr);
    EXPECT_EQ(other.Get(), nullptr);
    EXPECT_FALSE(kept == other);  // still told apart once both are gone
}

// A node taken out of its tree is freed after the tree, from the tree's memory.
TEST(NodeTree, ATakenNodeOutlivesItsTree) {
    std::unique_ptr<TNode> taken;
    NodeRef ref;
    {
        TNodeTree tree;
        BuildTree(tree, {"A", "\tA1", "B"});
        ref = NodeRef(tree.Root(0)->Child(0));
        taken = tree.Take(tree.Root(0));
    }
    ASSERT_EQ(taken->ChildCount(), 1);
    EXPECT_EQ(ref.Get(), taken->Child(0));
    EXPECT_EQ(taken->Child(0)->Text(), "A1");
    taken.reset();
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

TEST(NodeTree, ObserversHearEveryChangeInPairs) {
    TNodeTree tree;
    RecordingObserver recorder;
    tree.AddObserver(&recorder);
    tree.BeginReset();
    BuildTree(tree, {"B", "A"});
    tree.EndReset();
    tree.SortChildren(nullptr);
    tree.SortChildren(nullptr);                       // already sorted: no layout change
    tree.SetText(tree.Root(0), QStringLiteral("C"));  // A becomes C, after B
    tree.Move(tree.Root(0), nullptr, 1);
    tree.Insert(nullptr, 0, QStringLiteral("D"));
    tree.Remove(tree.Root(0));
    EXPECT_EQ(recorder.events.join(", ").toStdString(),
              "reset, was reset, layout, laid out, changed C, move 0 2, moved, move 0 2, moved, "
              "insert 0, inserted, remove 0, removed");
}

// The nodes in a plain pre-order walk, by rows alone.
std::vector<TNode*> WalkInPreOrder(const TNodeTree& tree) {
    std::vector<TNode*> order;
    std::vector<TNode*> pending;
    for (int row = tree.RootCount() - 1; row >= 0; --row) pending.push_back(tree.Root(row));
    while (!pending.empty()) {
        TNode* node = pending.back();
        pending.pop_back();
        order.push_back(node);
        for (int row = node->ChildCount() - 1; row >= 0; --row) pending.push_back(node->Child(row));
    }
    return order;
}

bool IsInside(const TNode* node, const TNode* ancestor) {
    for (; node; node = node->Parent())
        if (node == ancestor) return true;
    return false;
}

// Positions agree with a plain pre-order walk through every kind of edit: a few lookups
// after each edit, which the subtree sizes answer, and now and then all of them, which
// bring back the array of every position.
// Whether every child of every list, long or short, is told right to have children and
// to have its name start as it does.
void ExpectChildTablesRight(const TNodeTree& tree) {
    std::vector<const TNode*> lists{nullptr};
    for (const TNode* node : WalkInPreOrder(tree)) lists.push_back(node);
    for (const TNode* parent : lists) {
        for (int row = 0; row < tree.ChildCount(parent); ++row) {
            const TNode* child = tree.Child(parent, row);
            const QString name = child->Text();
            const char16_t start =
                name.isEmpty() || name[0].unicode() >= 0x80 ? 0 : name[0].toCaseFolded().unicode();
            ASSERT_EQ(tree.ChildHasChildren(parent, row), child->HasChildren())
                << (parent ? parent->Text().toStdString() : "roots") << " row " << row;
            ASSERT_EQ(tree.ChildNameStart(parent, row), start) << name.toStdString();
        }
    }
}

TEST(NodeTree, PositionsFollowAPreOrderWalkThroughRandomEdits) {
    std::mt19937 random(11);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    TNodeTree tree;
    const auto randomNode = [&] { return WalkInPreOrder(tree)[size_t(pick(tree.Count()))]; };
    // Long lists, the roots' and one root's, keep running sums; the others are short.
    for (int i = 0; i < 80; ++i) tree.Insert(nullptr, -1, QStringLiteral("root %1").arg(i));
    for (int i = 0; i < 60; ++i) tree.Insert(tree.Root(5), -1, QStringLiteral("child %1").arg(i));
    for (int i = 0; i < 160; ++i) tree.Insert(randomNode(), -1, QStringLiteral("deep %1").arg(i));
    for (int step = 0; step < 3000; ++step) {
        TNode* node = randomNode();
        TNode* other = pick(8) ? randomNode() : nullptr;
        switch (pick(7)) {
            case 0:
                tree.Insert(other, pick(tree.ChildCount(other) + 1), QStringLiteral("new"));
                break;
            case 1:
                if (tree.Count() > 250) tree.Remove(node);
                break;
            case 2:
                tree.Move(node, other, pick(tree.ChildCount(other) + 1));
                break;
            case 3:
                tree.SetText(node, QStringLiteral("%1 name %2")
                                       .arg(QStringList{"a", "B", "é", ""}[pick(4)])
                                       .arg(pick(1000)));
                break;
            case 4:
                if (!IsInside(other, node)) tree.Adopt(other, -1, tree.Take(node));
                break;
            case 5:
                tree.SortChildren(other);
                break;
            default:
                tree.Insert(node, 0, QStringLiteral("first"));
                break;
        }
        const std::vector<TNode*> order = WalkInPreOrder(tree);
        ASSERT_EQ(tree.Count(), int(order.size()));
        // The long lists keep their tables of children through every edit.
        ExpectChildTablesRight(tree);
        const bool all = step % 100 == 0;
        for (int i = 0; i < (all ? tree.Count() : 4); ++i) {
            const int index = all ? i : pick(tree.Count());
            ASSERT_EQ(tree.NodeAt(index), order[size_t(index)]) << "step " << step;
            const int position = all ? i : pick(tree.Count());
            ASSERT_EQ(tree.AbsoluteIndex(order[size_t(position)]), position) << "step " << step;
        }
    }
}

// Every position of the tree, checked against a plain walk.
void ExpectAllPositionsRight(const TNodeTree& tree) {
    const std::vector<TNode*> order = WalkInPreOrder(tree);
    ASSERT_EQ(tree.Count(), int(order.size()));
    for (int i = 0; i < tree.Count(); ++i) {
        ASSERT_EQ(tree.NodeAt(i), order[size_t(i)]);
        ASSERT_EQ(tree.AbsoluteIndex(order[size_t(i)]), i);
    }
}

// A chain too deep for the tree to keep subtree sizes: positions stay right, and a
// subtree taken from it meanwhile brings right sizes to the tree that adopts it, whose
// lookups right after an edit rely on them.
TEST(NodeTree, PositionsStayRightInATreeTooDeepToKeepSizes) {
    TNodeTree tree;
    std::vector<TNode*> chain;
    for (int i = 0; i < 3000; ++i)
        chain.push_back(tree.Insert(chain.empty() ? nullptr : chain.back(), -1, "n"));
    ExpectAllPositionsRight(tree);
    tree.Insert(chain[2999], -1, QStringLiteral("deepest"));
    tree.Insert(chain[2500], -1, QStringLiteral("side"));
    std::unique_ptr<TNode> taken = tree.Take(chain[2000]);
    ExpectAllPositionsRight(tree);

    TNodeTree other;
    TNode* last = other.Insert(nullptr, -1, QStringLiteral("last"));
    ASSERT_EQ(other.NodeAt(0), last);
    other.Adopt(nullptr, 0, std::move(taken));
    EXPECT_EQ(other.AbsoluteIndex(last), 1002);
    EXPECT_EQ(other.NodeAt(1002), last);
    ExpectAllPositionsRight(other);
}

}  // namespace
}  // namespace tavlo
