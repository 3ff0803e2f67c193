/*
 * Moves subtrees inside a small fixed forest and compares the whole tree afterwards, written on
 * one line. The placing and moving cases each get a fresh tree, because the operation rearranges
 * it; the row lookup leaves the tree alone and shares one. Indices count nodes in tree order, so a
 * subtree takes up as many as it has nodes, and some indices are out of reach for a sibling.
 */
#include <gtest/gtest.h>

#include "model/NodePaths.h"
#include "model/TreeMoves.h"
#include "support/TreeFixture.h"

namespace tavlo::test {
namespace {

// A(A1, A2), B, C(C1): absolute indices A 0, A1 1, A2 2, B 3, C 4, C1 5.
void BuildSample(TNodeTree& tree) {
    BuildTree(tree, {"A", "\tA1", "\tA2", "B", "C", "\tC1"});
}

// One dot stands for one level, so A with its children reads A .A1 .A2.
QString Oneline(const TNodeTree& tree) {
    return DescribeTree(tree).replace(u'\t', u'.').replace(u'\n', u' ');
}

TEST(TreeMoves, PlaceAtIndexTakesTheRowThatGivesTheIndexOrFallsBackToLast) {
    struct Case {
        const char* node;
        int wanted;
        const char* after;
    };
    for (const Case& c : {
             Case{"B", 0, "B A .A1 .A2 C .C1"},
             Case{"C", 0, "C .C1 A .A1 .A2 B"},
             Case{"A", 1, "B A .A1 .A2 C .C1"},
             Case{"A", 3, "B C .C1 A .A1 .A2"},
             Case{"A\\A1", 2, "A .A2 .A1 B C .C1"},
             Case{"A\\A2", 1, "A .A2 .A1 B C .C1"},
             Case{"B", 3, "A .A1 .A2 B C .C1"},
             // Index 2 lies inside A's subtree for B: from the front, B's follower at 2 + 1
             // would be A2, not a sibling, so B goes last.
             Case{"B", 2, "A .A1 .A2 C .C1 B"},
             // No row puts A at 2: C1 follows at 2 + 3, not a sibling, so A goes last.
             Case{"A", 2, "B C .C1 A .A1 .A2"},
         }) {
        TNodeTree tree;
        BuildSample(tree);
        // The index is the one the node has after the move: A at 3 works because without A the
        // nodes B, C and C1 take 0 to 2.
        PlaceAtIndex(tree, FindNodeByPath(c.node, tree), c.wanted);
        EXPECT_EQ(Oneline(tree), c.after) << c.node << " at " << c.wanted;
    }
}

TEST(TreeMoves, InsertionRowFindsWhereANewSubtreeStandsAtAnIndex) {
    TNodeTree tree;
    BuildSample(tree);
    TNode* a = tree.Root(0);
    struct Case {
        TNode* parent;
        int wanted;
        int row;
    };
    // Valid root positions are before A, B or C, at 0, 3 and 4, and the end at 6. Index 1 lies
    // inside A and 7 past the end, so both give -1. Under A the range is 1 to 3.
    for (const Case& c :
         {Case{nullptr, 0, 0}, Case{nullptr, 3, 1}, Case{nullptr, 4, 2}, Case{nullptr, 6, 3},
          Case{nullptr, 1, -1}, Case{nullptr, 7, -1}, Case{a, 1, 0}, Case{a, 2, 1}, Case{a, 3, 2},
          Case{a, 0, -1}, Case{a, 4, -1}})
        EXPECT_EQ(InsertionRow(tree, c.parent, c.wanted), c.row)
            << NodePath(c.parent).toStdString() << " " << c.wanted;
}

TEST(TreeMoves, MoveRelativeAttachesByMode) {
    struct Case {
        const char* node;
        const char* target;  // empty: none
        AttachMode mode;
        bool moved;
        const char* after;
    };
    for (const Case& c : {
             Case{"B", "A\\A1", AttachMode::Before, true, "A .B .A1 .A2 C .C1"},
             Case{"A", "C", AttachMode::Before, true, "B A .A1 .A2 C .C1"},
             Case{"C", "A", AttachMode::Before, true, "C .C1 A .A1 .A2 B"},
             Case{"B", "A", AttachMode::LastChild, true, "A .A1 .A2 .B C .C1"},
             Case{"B", "A", AttachMode::FirstChild, true, "A .B .A1 .A2 C .C1"},
             Case{"C\\C1", "A\\A1", AttachMode::LastSibling, true, "A .A1 .A2 .C1 B C"},
             Case{"A\\A2", "", AttachMode::LastSibling, true, "A .A1 B C .C1 A2"},
             Case{"C", "", AttachMode::FirstChild, true, "C .C1 A .A1 .A2 B"},
             Case{"A", "A\\A2", AttachMode::LastChild, false, "A .A1 .A2 B C .C1"},
         }) {
        TNodeTree tree;
        BuildSample(tree);
        // Without a target the node goes among the roots: LastSibling to the end, FirstChild to
        // the front. A cannot go below its own child A2, so that case returns false and leaves the
        // tree as it was.
        TNode* target = *c.target ? FindNodeByPath(c.target, tree) : nullptr;
        EXPECT_EQ(MoveRelative(tree, FindNodeByPath(c.node, tree), target, c.mode), c.moved);
        EXPECT_EQ(Oneline(tree), c.after) << c.node << " to " << c.target;
    }
}

}  // namespace
}  // namespace tavlo::test
