/*
 * Checks the tree-walking functions on one five-node tree, built from tab-indented names in
 * preorder, so that R1, C1, G1, C2 and R2 get the indices 0 to 4.
 */
#include <gtest/gtest.h>

#include "model/TreeWalk.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::BuildTree;

TEST(TreeWalk, WalkingRootsSiblingsAndDescendants) {
    TNodeTree tree;
    BuildTree(tree, {"R1", "\tC1", "\t\tG1", "\tC2", "R2"});
    TNode* r1 = tree.NodeAt(0);
    TNode* c1 = tree.NodeAt(1);
    TNode* g1 = tree.NodeAt(2);
    TNode* c2 = tree.NodeAt(3);
    TNode* r2 = tree.NodeAt(4);

    EXPECT_EQ(NodeAt(tree, 3), c2);
    EXPECT_EQ(NodeAt(tree, 5), nullptr);
    EXPECT_EQ(NodeAt(tree, -1), nullptr);
    // The index counts nodes, not roots: R2 is the second root but answers at 4, and 1 gives null
    // because C1 is there.
    EXPECT_EQ(RootAtIndex(tree, 0), r1);
    EXPECT_EQ(RootAtIndex(tree, 4), r2);
    EXPECT_EQ(RootAtIndex(tree, 1), nullptr);
    EXPECT_EQ(RootAtIndex(tree, 5), nullptr);
    EXPECT_EQ(RootAtIndex(tree, -1), nullptr);

    EXPECT_EQ(RootOf(g1), r1);
    EXPECT_EQ(RootOf(r2), r2);
    EXPECT_EQ(RootOf(nullptr), nullptr);
    EXPECT_EQ(LastRoot(tree), r2);
    EXPECT_EQ(LastRoot(TNodeTree()), nullptr);

    // Roots count as siblings of each other, so r2 leads back to r1 although neither has a parent.
    EXPECT_EQ(FirstSibling(tree, c2), c1);
    EXPECT_EQ(FirstSibling(tree, r2), r1);
    EXPECT_EQ(FirstSibling(tree, g1), g1);
    EXPECT_EQ(FirstSibling(tree, nullptr), nullptr);
    EXPECT_EQ(NextSibling(c1), c2);
    EXPECT_EQ(NextSibling(c2), nullptr);
    EXPECT_EQ(NextSibling(r1), r2);
    EXPECT_EQ(NextSibling(r2), nullptr);

    EXPECT_TRUE(SameParent(c1, c2));
    EXPECT_TRUE(SameParent(r1, r2));
    EXPECT_FALSE(SameParent(c1, g1));
    EXPECT_FALSE(SameParent(r1, c1));
    // Null does not pass for a root, though r1 has no parent.
    EXPECT_FALSE(SameParent(r1, nullptr));

    EXPECT_EQ(CountDescendants(r1), 3);
    EXPECT_EQ(CountDescendants(c1), 1);
    EXPECT_EQ(CountDescendants(r2), 0);
}

}  // namespace
}  // namespace tavlo
