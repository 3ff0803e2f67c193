/*
 * Checks that the window's parts agree about what is selected: the tree, the name, path and
 * description fields, the links list, the path box, the hint and the enabled commands. Tests
 * select through the window, the list or an action and then read the widgets as a person would see
 * them. Which part has the focus matters throughout, as a row of the links list counts only while
 * the list has it. A second theme is what remains on show after a link, a node or the whole
 * package is taken away.
 */
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTextEdit>
#include <QTreeView>

#include "MainWindowFixture.h"
#include "model/LinkRecord.h"
#include "model/Noderolemodle.h"
#include "model/ui/NodeTreeModel.h"
#include "shell/TreeMian.h"
#include "shell/ui/LinksList.h"
#include "shell/ui/PathBox.h"

namespace tavlo {
namespace {

// The tree under test is Work, a category without a link, over Memo with one link, over Notes with
// none; and the root Songs with four links. Songs holds its own link at position 0, b.txt at 1,
// a.txt at 2 and the mail address at 3.
class MainSelectionTest : public test::MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        work_ = Add(nullptr, QStringLiteral("Work"));
        memo_ = AddLinked(work_, QStringLiteral("Memo"), LinkKind::LocalOrLan,
                          QStringLiteral("/docs/memo.txt"), QStringLiteral("Weekly notes"));
        notes_ = Add(memo_, QStringLiteral("Notes"));
        songs_ = AddLinked(nullptr, QStringLiteral("Songs"), LinkKind::LocalOrLan,
                           QStringLiteral("/music/list.m3u"));
        // Added with b before a on purpose: the list sorts by path, so row 0 is position 2, row 1
        // is position 1 and row 2 is position 3. A mix-up of row and position then shows at rows 0
        // and 2.
        AddLink(songs_, LinkKind::LocalOrLan, QStringLiteral("/music/b.txt"), QStringLiteral("B"));
        AddLink(songs_, LinkKind::LocalOrLan, QStringLiteral("/music/a.txt"), QStringLiteral("A"));
        AddLink(songs_, LinkKind::Mail, QStringLiteral("mailto:band@example.org"));
        Show();
    }

    // These readers give the text as displayed, which is shortened for a long name or path; the
    // tooltip has the whole.
    QString NodeName() const { return Part<QLineEdit>("lblNodeName")->text(); }
    QString LinkPath() const { return Part<QLineEdit>("lblFilePath")->text(); }
    QString Prompt() const { return Part<QLabel>("lblFilePathPrompt")->text(); }
    QString Description() const { return Part<QTextEdit>("memFileDescibe")->toPlainText(); }
    QStringList Rows() const {
        QStringList rows;
        for (int i = 0; i < Links()->topLevelItemCount(); ++i)
            rows << Links()->topLevelItem(i)->text(0);
        return rows;
    }
    // Picks a row as a click does: the list has the focus first.
    void PickRow(int row) {
        // Without the focus in the list, the new current row would leave the fields as they are.
        Links()->setFocus();
        Links()->setCurrentItem(Links()->topLevelItem(row));
    }

    TNode* work_ = nullptr;
    TNode* memo_ = nullptr;
    TNode* notes_ = nullptr;
    TNode* songs_ = nullptr;
};

TEST_F(MainSelectionTest, ANodeWithOneLinkShowsItAndAnEmptyList) {
    ASSERT_TRUE(window_->SelectNode(memo_));
    EXPECT_EQ(NodeName(), "Memo");
    EXPECT_EQ(Prompt(), "Link Path:");
    EXPECT_EQ(LinkPath(), "/docs/memo.txt");
    EXPECT_EQ(Description(), "Weekly notes");
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(window_->Hint(), LinkHint(memo_->FirstLink()));

    // A category clears what the linked node showed.
    ASSERT_TRUE(window_->SelectNode(work_));
    EXPECT_EQ(NodeName(), "Work");
    EXPECT_EQ(Prompt(), "");
    EXPECT_EQ(LinkPath(), "");
    EXPECT_EQ(Description(), "");
    // Compared as images because QPixmap has no equality operator.
    EXPECT_EQ(Part<QLabel>("imgNodeIco")->pixmap().toImage(),
              RoleIconImage(NodeRole::Category, 32));
}

TEST_F(MainSelectionTest, FurtherLinksAreListedByPathAndNumberedInListOrder) {
    ASSERT_TRUE(window_->SelectNode(songs_));
    EXPECT_EQ(Rows(), QStringList({"/music/a.txt", "/music/b.txt", "mailto:band@example.org"}));
    // Looks up a row by the link's position in the node, not by its place in the list: position 2
    // is a.txt, the top row. A position the node lacks gives null.
    EXPECT_EQ(Links()->RowOfDisplayPosition(2), Links()->topLevelItem(0));
    EXPECT_EQ(Links()->RowOfDisplayPosition(9), nullptr);
    // Filling selects nothing, so no further link is shown yet.
    EXPECT_EQ(Links()->SelectedDisplayPosition(), -1);
    EXPECT_EQ(NodeName(), "Songs");
}

TEST_F(MainSelectionTest, PickingARowShowsThatLinkAndRunsIt) {
    TNode* ranNode = nullptr;
    int ranLink = -1;
    // Takes the place of the real run, so the test sees which node and position it would have been
    // given and opens nothing.
    window_->SetRunLink([&](TNode* node, int position) {
        ranNode = node;
        ranLink = position;
    });
    ASSERT_TRUE(window_->SelectNode(songs_));
    PickRow(0);
    // The number in the caption is the row counted from 1, while the run gets the position in the
    // node: row 0 reads Links1 but runs position 2.
    EXPECT_EQ(NodeName(), "Songs(Links1)");
    EXPECT_EQ(Prompt(), "Link Path:");
    EXPECT_EQ(LinkPath(), "/music/a.txt");
    EXPECT_EQ(Description(), "A");
    EXPECT_EQ(window_->Hint(), LinkHint(songs_->Links()->At(2)));
    EXPECT_EQ(Links()->SelectedDisplayPosition(), 2);
    EXPECT_EQ(window_->FocusedLinkPath(), "/music/a.txt");
    EXPECT_TRUE(Action("ToolBtnRun")->isEnabled());

    Action("mnuRun")->trigger();
    EXPECT_EQ(ranNode, songs_);
    EXPECT_EQ(ranLink, 2);

    // A mail link cannot run from the list.
    PickRow(2);
    EXPECT_EQ(NodeName(), "Songs(Links3)");
    EXPECT_FALSE(Action("ToolBtnRun")->isEnabled());
    EXPECT_FALSE(Action("mnuRun")->isEnabled());

    // Back in the tree, the node's own link shows again.
    View()->setFocus();
    // Moving the focus is enough here; the node is not selected again.
    EXPECT_EQ(NodeName(), "Songs");
    EXPECT_EQ(LinkPath(), "/music/list.m3u");
    EXPECT_TRUE(Action("ToolBtnRun")->isEnabled());
}

// A row keeps its record's position, never the record: once the node no longer has the
// record, or is gone, the row gives none and runs nothing.
TEST_F(MainSelectionTest, ARowOutlivingItsRecordGivesNone) {
    int runs = 0;
    window_->SetRunLink([&](TNode*, int) { ++runs; });
    ASSERT_TRUE(window_->SelectNode(songs_));
    PickRow(2);  // the mail address, the node's last record
    QTreeWidgetItem* row = Links()->SelectedRow();
    ASSERT_EQ(Links()->SelectedDisplayPosition(), 3);
    ASSERT_EQ(Links()->RecordOf(row), songs_->Links()->At(3));
    // Removes the record from the tree directly and leaves the list unfilled. The node keeps
    // positions 0 to 2, so the row's stored 3 now points past the end.
    Tree().RemoveLink(songs_, 3);
    EXPECT_EQ(Links()->RecordOf(row), nullptr);
    EXPECT_EQ(Links()->SelectedDisplayPosition(), -1);
    Action("mnuRun")->trigger();
    EXPECT_EQ(runs, 0);

    // Row 1 is b.txt at position 1, still valid after the mail address went. This time the whole
    // node goes, not just one record.
    PickRow(1);
    ASSERT_GT(Links()->SelectedDisplayPosition(), 0);
    Tree().Remove(songs_);
    EXPECT_EQ(Links()->SelectedDisplayPosition(), -1);
    Action("mnuRun")->trigger();
    EXPECT_EQ(runs, 0);
}

TEST_F(MainSelectionTest, ARowSelectedWhileTheTreeHasTheFocusChangesNothing) {
    ASSERT_TRUE(window_->SelectNode(songs_));
    const QString hint = window_->Hint();
    // Sets the row without giving the list the focus, the one step in which this differs from
    // PickRow.
    Links()->setCurrentItem(Links()->topLevelItem(1));
    EXPECT_EQ(NodeName(), "Songs");
    EXPECT_EQ(LinkPath(), "/music/list.m3u");
    EXPECT_EQ(window_->Hint(), hint);
}

TEST_F(MainSelectionTest, SelectNodeAndLinkFocusesTheRowOfThePosition) {
    // Position 1 is b.txt, the second row, hence Links2. Position 0 is the node's own link, which
    // has no row, so the call for Memo below puts the focus in the tree.
    ASSERT_TRUE(window_->SelectNodeAndLink(songs_, 1));
    EXPECT_EQ(window_->Focus(), TfrmMain::FocusArea::Links);
    EXPECT_EQ(Links()->SelectedDisplayPosition(), 1);
    EXPECT_EQ(NodeName(), "Songs(Links2)");

    ASSERT_TRUE(window_->SelectNodeAndLink(memo_, 0));
    EXPECT_EQ(window_->Focus(), TfrmMain::FocusArea::Tree);
    EXPECT_EQ(NodeName(), "Memo");
    EXPECT_FALSE(window_->SelectNodeAndLink(nullptr, 1));
}

TEST_F(MainSelectionTest, ToolButtonsFollowTheSelectedNode) {
    struct Case {
        TNode* node;
        bool run, up, expand;
    };
    // Run needs a link, Up a parent, Expand and Collapse a child. Work has only a child, Memo has
    // all three and Notes has only a parent, so each condition is seen both met and unmet.
    for (const Case& c : {Case{work_, false, false, true}, Case{memo_, true, true, true},
                          Case{notes_, false, true, false}}) {
        ASSERT_TRUE(window_->SelectNode(c.node));
        SCOPED_TRACE(c.node->Text().toStdString());
        EXPECT_EQ(Action("ToolBtnRun")->isEnabled(), c.run);
        EXPECT_EQ(Action("ToolBtnUp")->isEnabled(), c.up);
        EXPECT_EQ(Action("ToolBtnExpand")->isEnabled(), c.expand);
        EXPECT_EQ(Action("ToolBtnCollapse")->isEnabled(), c.expand);
    }
    // Relies on the loop ending with Notes selected: Up then goes to its parent, Memo.
    Action("ToolBtnUp")->trigger();
    EXPECT_EQ(Package().Selected(), memo_);
}

TEST_F(MainSelectionTest, VisitedPathsGoToThePathBoxHistory) {
    TPathBox* box = PathBox();
    ASSERT_TRUE(window_->SelectNode(memo_));
    EXPECT_EQ(box->currentText(), "Work\\Memo");
    ASSERT_TRUE(window_->SelectNode(songs_));
    ASSERT_TRUE(window_->SelectNode(notes_));
    EXPECT_EQ(box->currentText(), "Work\\Memo\\Notes");
    // The path left behind is the newest entry; the first one came from the start.
    EXPECT_EQ(box->History().mid(0, 2), QStringList({"Songs", "Work\\Memo"}));
    // Coming back to Memo adds the path just left, Work\Memo\Notes. Memo's own entry from the
    // earlier visit stays third, since a path moves to the front when it is left, not when it is
    // reached.
    ASSERT_TRUE(window_->SelectNode(memo_));
    EXPECT_EQ(box->History().mid(0, 3), QStringList({"Work\\Memo\\Notes", "Songs", "Work\\Memo"}));

    // The package's history is what the box shows, ready to be saved.
    EXPECT_EQ(package_.Histories().Path, box->History());
}

TEST_F(MainSelectionTest, TheFirstSelectionHintNamesThePackageThenNodesTellTheirRole) {
    // The window took the focus when shown: that was the first selection.
    EXPECT_EQ(window_->Hint(), "Current opened data package folder path:" + program_.path());
    ASSERT_TRUE(window_->SelectNode(work_));
    ASSERT_TRUE(window_->SelectNode(memo_));
    EXPECT_EQ(window_->Hint(), LinkHint(memo_->FirstLink()));
    // With the status bar hidden, selecting a linked node gives the package folder again in place
    // of the link's hint.
    window_->statusBar()->hide();
    ASSERT_TRUE(window_->SelectNode(songs_));
    EXPECT_EQ(window_->Hint(), "Current opened data package folder path:" + program_.path());
}

TEST_F(MainSelectionTest, ExpandAndCollapseTakeTheWholeSubtree) {
    QTreeView* view = View();
    const auto expanded = [&](TNode* node) { return view->isExpanded(Model()->IndexOf(node)); };
    // Gives Notes a child, so that the subtree below Work has three levels.
    Add(notes_, QStringLiteral("Leaf"));
    ASSERT_TRUE(window_->SelectNode(work_));
    Action("mnuExpand")->trigger();
    EXPECT_TRUE(expanded(work_));
    EXPECT_TRUE(expanded(memo_));
    EXPECT_FALSE(expanded(songs_));
    EXPECT_EQ(Package().Selected(), work_);

    Action("mnuCollapse")->trigger();
    EXPECT_FALSE(expanded(work_));
    // Opening the node again shows its descendants closed too.
    view->expand(Model()->IndexOf(work_));
    EXPECT_FALSE(expanded(memo_));
}

TEST_F(MainSelectionTest, TheModifiedFlagSwitchesSave) {
    EXPECT_FALSE(window_->IsModified());
    EXPECT_FALSE(Action("mnuSave")->isEnabled());
    // Save follows the flag in both directions, with no change to the tree needed.
    window_->SetModified();
    EXPECT_TRUE(window_->IsModified());
    EXPECT_TRUE(Action("mnuSave")->isEnabled());
    window_->ClearModified();
    EXPECT_FALSE(Action("mnuSave")->isEnabled());
}

// Before the package is emptied, the window forgets what it showed of it.
TEST_F(MainSelectionTest, ResetForgetsWhatWasShown) {
    // Songs fills the name, the path, the links list and the path box, so each check after the
    // reset has something that had to be cleared.
    ASSERT_TRUE(window_->SelectNode(songs_));
    window_->ResetMainWindow();
    EXPECT_EQ(window_->LastSelectedNode(), nullptr);
    EXPECT_EQ(NodeName(), "");
    EXPECT_EQ(LinkPath(), "");
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(PathBox()->count(), 0);
    EXPECT_EQ(PathBox()->currentText(), "");
    EXPECT_FALSE(Action("ToolBtnRun")->isEnabled());
    EXPECT_FALSE(Action("ToolBtnExpand")->isEnabled());
}

TEST_F(MainSelectionTest, RemovingTheSelectedNodeShowsItsNeighbour) {
    ASSERT_TRUE(window_->SelectNode(songs_));
    // Nothing here selects another node: the removal itself must move the selection to Work, the
    // root before Songs, and refresh the fields. Work has no links, so rows left over from Songs
    // would show up in the last check.
    Tree().Remove(songs_);
    EXPECT_EQ(Package().Selected(), work_);
    EXPECT_EQ(NodeName(), "Work");
    EXPECT_TRUE(Rows().isEmpty());
}

TEST_F(MainSelectionTest, LongNamesAndPathsShowTheirEndsWithAnEllipsisAndWholeInATooltip) {
    // Two hundred filler letters make the text too wide for its field, and the distinct start and
    // end show which part was cut.
    const QString name =
        QStringLiteral("Start of a long name ") + QString(200, u'x') + QStringLiteral(" end of it");
    const QString path = QStringLiteral("/start/of/the/path/") + QString(200, u'y') +
                         QStringLiteral("/file-at-the-end.txt");
    TNode* node = AddLinked(nullptr, name, LinkKind::LocalOrLan, path);
    // The suffix tells this link from the node's own, so the row's tooltip cannot pass by showing
    // the wrong path.
    AddLink(node, LinkKind::LocalOrLan, path + QStringLiteral(".further"));
    ASSERT_TRUE(window_->SelectNode(node));
    const QChar ellipsis(0x2026);
    // A name reads from its start; a path keeps both its start and its file name.
    EXPECT_TRUE(NodeName().startsWith("Start of a long name")) << NodeName().toStdString();
    // The name is cut at its end, so the ellipsis comes last; in the path below it stands in the
    // middle, and the file name survives.
    EXPECT_TRUE(NodeName().endsWith(ellipsis));
    EXPECT_EQ(Part<QLineEdit>("lblNodeName")->toolTip(), name);
    EXPECT_TRUE(LinkPath().startsWith("/start/of")) << LinkPath().toStdString();
    EXPECT_TRUE(LinkPath().endsWith("file-at-the-end.txt"));
    EXPECT_TRUE(LinkPath().contains(ellipsis));
    EXPECT_EQ(Part<QLineEdit>("lblFilePath")->toolTip(), path);
    // The links list cuts the middle too, and its rows tell the whole path.
    EXPECT_EQ(Links()->textElideMode(), Qt::ElideMiddle);
    EXPECT_EQ(Links()->topLevelItem(0)->toolTip(0), path + ".further");
}

}  // namespace
}  // namespace tavlo
