#include <gtest/gtest.h>

#include "model/LinkRecord.h"
#include "model/NodeTree.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::BuildTree;
using test::DescribeTree;

TEST(SiblingOrder, GroupsThenExtensionsThenNames) {
    TNodeTree tree;
    BuildTree(tree, {"bin|Recycle Station|", "zebra|Local OR LAN|/x/b.txt", "mark|Book Mark|",
                     "apple|Local OR LAN|/x/a.doc", "site|Local OR LAN|WWW.example.org",
                     "music|Local OR LAN|/music", "song|Local OR LAN|/music/song.MP3", "cat",
                     "jump|Hyperlink|{Hyperlink} cat", "Beta"});
    tree.SortAll();
    EXPECT_EQ(DescribeTree(tree).toStdString(),
              "jump\nBeta\ncat\nsite\napple\nsong\nzebra\nmusic\nmark\nbin");
}

TEST(SiblingOrder, CategoriesWithAndWithoutListsSortTogetherByName) {
    TNodeTree tree;
    BuildTree(tree, {"b", "a"});
    tree.Root(0)->EnsureLinks();  // an empty list is still a category
    tree.SortAll();
    EXPECT_EQ(DescribeTree(tree).toStdString(), "a\nb");
}

TEST(SiblingOrder, NamesIgnoreCaseAndEqualNamesKeepTheirOrder) {
    TNodeTree tree;
    BuildTree(tree, {"beta", "Alpha", "ALPHA", "alpha"});
    tree.SortAll();
    EXPECT_EQ(DescribeTree(tree).toStdString(), "Alpha\nALPHA\nalpha\nbeta");
}

TEST(SiblingOrder, RecycleBinSortsLastAtEveryLevel) {
    TNodeTree tree;
    BuildTree(tree, {"root", "\tz|Recycle Station|", "\ty|Hyperlink|{Hyperlink} root",
                     "\tx|Local OR LAN|/a.txt"});
    tree.SortAll();
    EXPECT_EQ(DescribeTree(tree).toStdString(), "root\n\ty\n\tx\n\tz");
    for (int row = 0; row < 3; ++row) EXPECT_EQ(tree.Root(0)->Child(row)->Row(), row);
}

TEST(SiblingOrder, ExtensionIsTakenFromTheLastComponentOnly) {
    TNodeTree tree;
    // The dot belongs to a folder name, so the first path has no extension.
    BuildTree(tree, {"a|Local OR LAN|/my.folder/readme", "b|Local OR LAN|C:\\x.y\\z.zip"});
    tree.SortAll();
    EXPECT_EQ(DescribeTree(tree).toStdString(), "b\na");
}

}  // namespace
}  // namespace tavlo
