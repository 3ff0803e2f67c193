#include "find/FindRowOrder.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>
#include <random>

#include "find/FindReplace.h"
#include "find/SteppedRowSort.h"
#include "model/NodePaths.h"
#include "model/NodeTree.h"
#include "support/TreeFixture.h"

namespace tavlo::test {
namespace {

// Each row as its cell in the column and its link position, in list order.
QStringList Describe(const FindRows& rows, FindColumn column) {
    QStringList out;
    for (const FindRow& row : rows) out << CellText(row, column) + u'#' + QString::number(row.link);
    return out;
}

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
    QStringList Order() const { return Describe(rows_, FindColumn::Name); }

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

TEST_F(FindRowOrderTest, ASecondSortKeepsTiesInTheOrderTheFirstGaveThem) {
    SortRows(rows_, FindColumn::LinkPath, true);
    SortRows(rows_, FindColumn::Name, false);
    // Émile and émile tie on the name: the sort by link path put émile's "/zip/d" first.
    EXPECT_EQ(Order(), QStringList({"adam#0", "zoe#-1", "Zoë#0", "Zoë#1", "émile#0", "Émile#0"}));
    // A row added after a sort comes last, and the next sort places it.
    rows_.Add(Node("Archive\\adam"), -1, {});
    EXPECT_EQ(Order().back(), "adam#-1");
    SortRows(rows_, FindColumn::Name, true);
    EXPECT_EQ(Order(),
              QStringList({"émile#0", "Émile#0", "Zoë#0", "Zoë#1", "zoe#-1", "adam#0", "adam#-1"}));
}

// Many rows of one node, told apart by their link paths: enough for the sort's own thread.
class SteppedRowSortTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BuildTree(tree_, {"Many"});
        std::mt19937 random(7);
        for (int i = 0; i < 50000; ++i)
            rows_.Add(tree_.Root(0), i,
                      QStringLiteral("/%1/Doc%2").arg(random() % 997).arg(i % 13));
    }
    static QStringList Paths(const FindRows& rows) { return Describe(rows, FindColumn::LinkPath); }

    TNodeTree tree_;
    FindRows rows_;
};

TEST_F(SteppedRowSortTest, ALongListSortedInSlicesAndOnItsThreadGivesTheOrderOfOneSort) {
    for (const bool descending : {false, true}) {
        FindRows expected = rows_;
        SortRows(expected, FindColumn::LinkPath, descending);
        SteppedRowSort sort(rows_, FindColumn::LinkPath, descending);
        int slices = 0;
        int lastPercent = 0;
        while (!sort.Continue(SteppedRowSort::Clock::now())) {
            EXPECT_GE(sort.Percent(), lastPercent);
            lastPercent = sort.Percent();
            ++slices;
        }
        EXPECT_GT(slices, 1);
        EXPECT_EQ(sort.Percent(), 100);
        FindRows sorted = rows_;
        sorted.Reorder(sort.TakeOrder());
        EXPECT_EQ(Paths(sorted), Paths(expected)) << descending;
    }
}

TEST_F(SteppedRowSortTest, ASortDroppedAtAnyStepLeavesTheRowsAsTheyWere) {
    const QStringList before = Paths(rows_);
    for (const int steps : {0, 1, 3, 200}) {
        auto sort = std::make_unique<SteppedRowSort>(rows_, FindColumn::LinkPath, false);
        for (int i = 0; i < steps; ++i) sort->Continue(SteppedRowSort::Clock::now());
        sort.reset();  // stops its thread, if one runs, and waits for it
    }
    EXPECT_EQ(Paths(rows_), before);
}

}  // namespace
}  // namespace tavlo::test
