#include "find/FindRowOrder.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "find/FindReplace.h"
#include "model/NodeTree.h"
#include "model/TreeUtilities.h"
#include "support/TreeFixture.h"

namespace tavlo::test {
namespace {

class FindRowOrderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BuildTree(tree_, {
                             "Archive",
                             "\tadam|Local OR LAN|/docs/A.txt",
                             "\témile|Local OR LAN|/zip/d",
                             "Work",
                             "\tÉmile|Local OR LAN|/Docs/b.txt",
                             "\tZoë|Local OR LAN|/Ärger/c",
                             "\tzoe",
                         });
        // "0" stands for no path: the row shows none.
        AddLink(Node("Work\\Zoë"), "Local OR LAN", "0");
        // The order of a search, which sorts keep among rows that compare equal.
        rows_.Add(Node("Work\\Émile"), 0, u"/Docs/b.txt");
        rows_.Add(Node("Archive\\adam"), 0, u"/docs/A.txt");
        rows_.Add(Node("Work\\Zoë"), 0, u"/Ärger/c");
        rows_.Add(Node("Archive\\émile"), 0, u"/zip/d");
        rows_.Add(Node("Work\\zoe"), -1, {});
        rows_.Add(Node("Work\\Zoë"), 1, u"0");
    }

    TNode* Node(const char* path) { return FindNodeByPath(QString::fromUtf8(path), tree_); }
    // Each row as its name and link position.
    QStringList Order() const {
        QStringList out;
        for (const FindRow& row : rows_)
            out << CellText(row, FindColumn::Name) + u'#' + QString::number(row.link);
        return out;
    }

    TNodeTree tree_;
    FindRows rows_;
};

TEST_F(FindRowOrderTest, SortsEachColumnBothWaysIgnoringCaseButNotAccents) {
    struct Case {
        FindColumn column;
        bool descending;
        QStringList order;
    };
    // Case folded, by code unit: z before é and ä; rows that compare equal (Émile and
    // émile, Zoë's two links, the empty link paths) stay in the order they came in.
    const Case cases[] = {
        {FindColumn::Name, false, {"adam#0", "zoe#-1", "Zoë#0", "Zoë#1", "Émile#0", "émile#0"}},
        {FindColumn::Name, true, {"Émile#0", "émile#0", "Zoë#0", "Zoë#1", "zoe#-1", "adam#0"}},
        {FindColumn::NodePath, false, {"adam#0", "émile#0", "zoe#-1", "Zoë#0", "Zoë#1", "Émile#0"}},
        {FindColumn::NodePath, true, {"Émile#0", "Zoë#0", "Zoë#1", "zoe#-1", "émile#0", "adam#0"}},
        {FindColumn::LinkPath, false, {"zoe#-1", "Zoë#1", "adam#0", "Émile#0", "émile#0", "Zoë#0"}},
        {FindColumn::LinkPath, true, {"Zoë#0", "émile#0", "Émile#0", "adam#0", "zoe#-1", "Zoë#1"}},
    };
    const FindRows found = rows_;
    for (const Case& c : cases) {
        rows_ = found;
        SortRows(rows_, c.column, c.descending);
        EXPECT_EQ(Order(), c.order) << static_cast<int>(c.column) << " " << c.descending;
    }
}

TEST_F(FindRowOrderTest, CellsShowTheNodeAsItIsNowAndTheLinkPathAsFound) {
    const FindRow& row = rows_[0];
    EXPECT_EQ(CellText(row, FindColumn::Name), QString::fromUtf8("Émile"));
    EXPECT_EQ(CellText(row, FindColumn::NodePath), QString::fromUtf8("Work\\Émile"));
    EXPECT_EQ(CellText(rows_[5], FindColumn::LinkPath), "");

    // A renamed node is shown by its new name, and may still be written.
    TNode* node = row.node.Get();
    tree_.SetText(node, "Renamed");
    EXPECT_EQ(CellText(row, FindColumn::Name), "Renamed");
    EXPECT_EQ(CellText(row, FindColumn::NodePath), "Work\\Renamed");
    EXPECT_EQ(CellText(row, FindColumn::LinkPath), "/Docs/b.txt");
    EXPECT_EQ(StaleCause(row, tree_), "");

    // A link changed since is told apart by the path the row keeps.
    tree_.SetLinkPath(node, 0, "/Docs/other.txt");
    EXPECT_EQ(CellText(row, FindColumn::LinkPath), "/Docs/b.txt");
    EXPECT_EQ(StaleCause(row, tree_),
              "The node's link no longer has the path \"/Docs/b.txt\" that the search found.");

    // A node gone for good shows no name or node path, and sorts as empty.
    tree_.Remove(node);
    EXPECT_EQ(CellText(row, FindColumn::Name), "");
    EXPECT_EQ(CellText(row, FindColumn::NodePath), "");
    EXPECT_EQ(StaleCause(row, tree_),
              "The node has been deleted or moved out of the tree since the search.");
    SortRows(rows_, FindColumn::Name, false);
    EXPECT_EQ(Order().front(), "#0");
}

}  // namespace
}  // namespace tavlo::test
