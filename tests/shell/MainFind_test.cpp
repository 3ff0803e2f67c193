/*
 * Tests the Find command from the menu and the tool bar through to its effect on the main window.
 * A modal runner fills in and searches the Find form in place of a person; the form stays with
 * Find(), so its results can still be read after the runner returns. Locating a result selects the
 * node in the tree and the matching row in the links list.
 */
#include <QComboBox>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>

#include "MainWindowFixture.h"
#include "find/ui/FindResultModel.h"
#include "find/ui/Findform.h"
#include "model/NodePaths.h"
#include "model/ui/NodeTreeModel.h"
#include "shell/MainFind.h"
#include "shell/ui/LinksList.h"

namespace tavlo {
namespace {

class MainFindTest : public test::MainWindowFixture {
  public:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // A new package already has nodes of its own, so the tree is not empty before a test adds
        // any.
        package_.StartNew();
        Show();
    }
    TMainFind& Find() const { return window_->Find(); }
};

TEST_F(MainFindTest, FindSitsInTheNodeMenuAndOnTheToolBar) {
    QAction* item = Action("mnuFind");
    EXPECT_EQ(item->text(), "&Find...");
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_EQ(item->statusTip(), "Search node");
    const QList<QAction*> menu = Part<QMenu>("mnuNode")->actions();
    EXPECT_EQ(menu.indexOf(item) + 1, menu.indexOf(Action("mnuProperty")));
    QAction* button = Action("ToolBtnFind");
    EXPECT_EQ(button->statusTip(), "Search node");
    const QList<QAction*> bar = Part<QToolBar>("ToolBar")->actions();
    EXPECT_EQ(bar.indexOf(button) + 1, bar.indexOf(Action("ToolBtnLinkNode")));
}

TEST_F(MainFindTest, TheKeptWindowLocatesAHitInTheTreeAndItsLinksList) {
    int shown = 0;
    Find().SetModalRunner([&](QDialog& dialog) {
        ++shown;
        auto& form = static_cast<TfrmFind&>(dialog);
        // Only the second link's path contains this text, so row 0 of the results must be that
        // link.
        form.cboFindText->setEditText("second");
        form.Search();
        form.Locate(0);
        return 0;
    });
    TNode* work = Add(nullptr, "Work");
    AddLinked(work, "Memo", "Local OR LAN", "/first.txt");
    AddLink(FindNodeByPath("Work\\Memo", Tree()), "Local OR LAN", "/second.txt");
    Tree().SortAll();

    Action("ToolBtnFind")->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Package().Selected(), FindNodeByPath("Work\\Memo", Tree()));
    // Positions count from 0: 1 is "/second.txt", added after "/first.txt".
    EXPECT_EQ(Links()->SelectedDisplayPosition(), 1);
    // The rows stay for the next showing.
    EXPECT_EQ(Find().FindWindow().Results().rowCount(), 1);

    // Removes the new package's own nodes too; the count staying at 1 shows that the runner was
    // not called again.
    Tree().Clear();
    Action("mnuFind")->trigger();
    EXPECT_EQ(shown, 1);  // nothing to find in an empty tree
}

TEST_F(MainFindTest, AResultRowCarriesTheIconTheTreeShowsForItsNode) {
    TNode* work = Add(nullptr, "Work");
    AddLinked(work, "Memo", "Local OR LAN", "/first.txt");
    Find().SetModalRunner([](QDialog& dialog) {
        auto& form = static_cast<TfrmFind&>(dialog);
        form.cboMatching->setCurrentIndex(1);
        form.cboFindArea->setCurrentIndex(1);
        form.cboFindText->setEditText("work");
        form.Search();
        return 0;
    });
    Action("mnuFind")->trigger();
    const FindResultModel& results = Find().FindWindow().Results();
    // Stops here if there is no single row, as index(0, 0) below needs one.
    ASSERT_EQ(results.rowCount(), 1);
    const auto* tree = static_cast<const NodeTreeModel*>(View()->model());
    const auto shown = tree->data(tree->IndexOf(work), Qt::DecorationRole).value<QIcon>();
    const auto listed = results.index(0, 0).data(Qt::DecorationRole).value<QIcon>();
    // QIcon has no equality operator. Copies of one icon share a cache key, so equal keys mean the
    // very same icon and not a lookalike.
    EXPECT_EQ(listed.cacheKey(), shown.cacheKey());
}

}  // namespace
}  // namespace tavlo
