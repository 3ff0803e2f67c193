/*
 * Checks the order that sorting gives to siblings: by the group of the first link, then by file
 * extension, then by name without regard to case. Small trees are sorted with SortAll and compared
 * with a written-out description. A large random tree is built twice, sorted once as a whole and
 * once list by list, and both results have to match.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "model/LinkRecord.h"
#include "model/NodeTree.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::AddLink;
using test::BuildTree;
using test::DescribeTree;
using test::DescribeTreeWithLinks;

// A tree large enough for the whole-tree sort to share its lists between threads: many
// roots, lists long and short, repeated names, and every group of link.
void BuildLargeTree(TNodeTree& tree, unsigned seed) {
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // Draws from as many names as there are nodes to make, so names repeat among siblings. With a
    // count of 0 the loop does not run, and pick is not called with zero.
    const auto grow = [&](TNode* parent, int count) {
        std::vector<TNode*> made;
        for (int i = 0; i < count; ++i) {
            TNode* node = tree.Insert(parent, -1, QStringLiteral("n%1").arg(pick(count)));
            switch (pick(5)) {
                case 0:
                    AddLink(node, QStringLiteral("Local OR LAN"),
                            QStringLiteral("/f/%1.t%2").arg(i).arg(pick(3)));
                    break;
                case 1:
                    AddLink(node, QStringLiteral("Local OR LAN"),
                            QStringLiteral("www.x%1.org").arg(i));
                    break;
                case 2:
                    AddLink(node, QStringLiteral("Hyperlink"), QStringLiteral("{Hyperlink} n1"));
                    break;
                // Values 3 and 4 end here, so about two nodes in five have no link and sort as
                // categories.
                default:
                    break;
            }
            made.push_back(node);
        }
        return made;
    };
    // Gives about 6000 roots, 33000 children at 5.5 each and 41000 grandchildren under one child
    // in 60, near 80000 nodes in all, above the 60000 that the test asks for.
    for (TNode* root : grow(nullptr, 6000))
        for (TNode* child : grow(root, pick(12)))
            if (pick(60) == 0) grow(child, pick(150));
}

void SortListByList(TNodeTree& tree) {
    std::vector<TNode*> nodes;
    // The nodes are collected before the first sort, because sorting changes the rows this walk
    // goes by.
    const std::function<void(TNode*)> collect = [&](TNode* node) {
        nodes.push_back(node);
        for (int row = 0; row < node->ChildCount(); ++row) collect(node->Child(row));
    };
    for (int row = 0; row < tree.RootCount(); ++row) collect(tree.Root(row));
    tree.SortChildren(nullptr);
    for (TNode* node : nodes) tree.SortChildren(node);
}

// A null parent stands for the roots. The walk goes down the whole tree and stops at the first
// mismatch.
bool RowsMatchPositions(const TNode* parent, const TNodeTree& tree) {
    const int count = parent ? parent->ChildCount() : tree.RootCount();
    for (int row = 0; row < count; ++row) {
        const TNode* child = parent ? parent->Child(row) : tree.Root(row);
        if (child->Row() != row || !RowsMatchPositions(child, tree)) return false;
    }
    return true;
}

TEST(SiblingOrder, GroupsThenExtensionsThenNames) {
    TNodeTree tree;
    BuildTree(tree, {"bin|Recycle Station|", "zebra|Local OR LAN|/x/b.txt", "mark|Book Mark|",
                     "apple|Local OR LAN|/x/a.doc", "site|Local OR LAN|WWW.example.org",
                     "music|Local OR LAN|/music", "song|Local OR LAN|/music/song.MP3", "cat",
                     "jump|Hyperlink|{Hyperlink} cat", "Beta"});
    // The files come out as doc, mp3, txt and then /music, which has no extension. WWW in capitals
    // still counts as an address, so site precedes them.
    tree.SortAll();
    EXPECT_EQ(DescribeTree(tree).toStdString(),
              "jump\nBeta\ncat\nsite\napple\nsong\nzebra\nmusic\nmark\nbin");
}

TEST(SiblingOrder, CategoriesWithAndWithoutListsSortTogetherByName) {
    TNodeTree tree;
    BuildTree(tree, {"b", "a"});
    tree.SetLinks(tree.Root(0), LinkList());  // an empty list is still a category
    tree.SortAll();
    EXPECT_EQ(DescribeTree(tree).toStdString(), "a\nb");
}

TEST(SiblingOrder, NamesIgnoreCaseAndEqualNamesKeepTheirOrder) {
    TNodeTree tree;
    BuildTree(tree, {"beta", "Alpha", "ALPHA", "alpha"});
    tree.SortAll();
    EXPECT_EQ(DescribeTree(tree).toStdString(), "Alpha\nALPHA\nalpha\nbeta");
}

// The group outweighs the name: y, a node link, precedes x, a file.
TEST(SiblingOrder, RecycleBinSortsLastAtEveryLevel) {
    TNodeTree tree;
    BuildTree(tree, {"root", "\tz|Recycle Station|", "\ty|Hyperlink|{Hyperlink} root",
                     "\tx|Local OR LAN|/a.txt"});
    tree.SortAll();
    EXPECT_EQ(DescribeTree(tree).toStdString(), "root\n\ty\n\tx\n\tz");
    for (int row = 0; row < 3; ++row) EXPECT_EQ(tree.Root(0)->Child(row)->Row(), row);
}

// If the dot of my.folder counted, "a" would have an extension that sorts ahead of zip. Without
// one it goes last, although its name is the smaller.
TEST(SiblingOrder, ExtensionIsTakenFromTheLastComponentOnly) {
    TNodeTree tree;
    // The dot belongs to a folder name, so the first path has no extension.
    BuildTree(tree, {"a|Local OR LAN|/my.folder/readme", "b|Local OR LAN|C:\\x.y\\z.zip"});
    tree.SortAll();
    EXPECT_EQ(DescribeTree(tree).toStdString(), "b\na");
}

TEST(SiblingOrder, ALargeTreeSortsAsEveryListSortedAlone) {
    TNodeTree whole;
    TNodeTree listByList;
    BuildLargeTree(whole, 7);
    BuildLargeTree(listByList, 7);
    ASSERT_GE(whole.Count(), 60000);
    whole.SortAll();
    SortListByList(listByList);
    EXPECT_EQ(DescribeTreeWithLinks(whole), DescribeTreeWithLinks(listByList));
    // Compares the stored row of each node with its actual place, which equal descriptions alone
    // would not prove.
    EXPECT_TRUE(RowsMatchPositions(nullptr, whole));
}

}  // namespace
}  // namespace tavlo
