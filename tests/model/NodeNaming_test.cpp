/*
 * Checks the cleaning of typed names and the choice of a name that no sibling carries.
 * CleanNodeName runs over a table of texts. FreeName gets a node of the list to look through and a
 * base name, first with short lists at two depths, then with one long list edited between calls,
 * and last with one node left out of the comparison.
 */
#include <gtest/gtest.h>

#include "model/NodeNaming.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::BuildTree;

TEST(NodeNaming, CleanNodeNameDropsLineBreaksAndLeadingBlanks) {
    const std::pair<const char*, const char*> cases[] = {
        {"Name", "Name"},
        {"\t  Name", "Name"},
        {"Na\r\nme", "Name"},
        {"\n\tName", "Name"},  // a break before the blanks must not shield them
        {" Two words  ", "Two words  "},
        {"inner\ttab", "inner\ttab"},
        {" \t \r\n", ""},
        {"", ""},
    };
    for (const auto& [typed, clean] : cases)
        EXPECT_EQ(CleanNodeName(QString::fromUtf8(typed)), QString::fromUtf8(clean)) << typed;
}

struct FreeNameCase {
    // This only refers to an array that lives as long as the cases table it is written in, so a
    // case must not be kept beyond that table.
    std::initializer_list<const char*> siblings;
    const char* expected;
};

// Case is ignored and the number is joined on without a space: beside New Node and New Node2 the
// suffix 1 is free and wins, while "New Node 1" clashes with nothing.
TEST(NodeNaming, FreeNameTakesTheFirstSuffixNoSiblingCarries) {
    const FreeNameCase cases[] = {
        {{"New Node", "New Node2"}, "New Node1"},
        {{"new node", "New Node1"}, "New Node2"},
        {{"Other"}, "New Node"},
        {{"New Nodes", "New Node 1"}, "New Node"},
        {{"NEW NODE1", "New Node", "new node3", "New Node2"}, "New Node4"},
        {{"New Node", "New Node1", "New Node2", "New Node3", "New Node4", "New Node5", "New Node6",
          "New Node7", "New Node8", "New Node9", "New Node10", "New Node12"},
         "New Node11"},
    };
    for (const FreeNameCase& c : cases) {
        TNodeTree tree;
        BuildTree(tree, c.siblings);
        EXPECT_EQ(FreeName(tree.FirstRoot(), "New Node"), c.expected) << c.expected;
        // The same siblings one level down.
        TNodeTree nested;
        TNode* parent = nested.Insert(nullptr, -1, "parent");
        for (const char* name : c.siblings) nested.Insert(parent, -1, name);
        EXPECT_EQ(FreeName(parent->Child(0), "New Node"), c.expected) << c.expected;
    }
    EXPECT_EQ(FreeName(nullptr, "New Node"), "New Node");
}

// A long list passes over the names that cannot clash from a table of how they start,
// which must follow renames, insertions and removals.
TEST(NodeNaming, FreeNameInALongListFollowsItsChanges) {
    TNodeTree tree;
    for (int i = 0; i < 40; ++i) tree.Insert(nullptr, -1, QStringLiteral("Other %1").arg(i));
    const auto freeName = [&](const QString& base) { return FreeName(tree.FirstRoot(), base); };
    EXPECT_EQ(freeName("New Node"), "New Node");
    TNode* renamed = tree.Root(7);
    tree.SetText(renamed, "new node");
    EXPECT_EQ(freeName("New Node"), "New Node1");
    TNode* inserted = tree.Insert(nullptr, 3, "NEW NODE1");
    EXPECT_EQ(freeName("New Node"), "New Node2");
    tree.SetText(inserted, "Zed");
    EXPECT_EQ(freeName("New Node"), "New Node1");
    tree.Remove(renamed);
    EXPECT_EQ(freeName("New Node"), "New Node");
    // Names whose first letter is not ASCII are always read.
    tree.SetText(tree.Root(0), "Ärger");
    EXPECT_EQ(freeName("ärger"), "ärger1");
    // Other 5 is still in the list and the numbers there end at 39, so suffix 1 gives the free
    // name Other 51.
    EXPECT_EQ(freeName("Other 5"), "Other 51");
}

TEST(NodeNaming, FreeNameCanLeaveTheNodeBeingNamedOut) {
    TNodeTree tree;
    BuildTree(tree, {"Parent", "\tNotes", "\tOther"});
    TNode* notes = tree.NodeAt(1);
    // Notes would clash with its own name; left out, it can take the same name in another case.
    EXPECT_EQ(FreeName(notes, "notes", notes), "notes");
    EXPECT_EQ(FreeName(notes, "notes"), "notes1");
}

}  // namespace
}  // namespace tavlo
