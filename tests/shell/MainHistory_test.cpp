/*
 * Tests the history of run nodes: the Back and Next buttons, their keys, and the drop-down of run
 * paths. Running a node sends its path to a recording opener and adds it to the history; Back and
 * Next then browse that history by selecting nodes, without running them. While browsing, further
 * runs are not recorded, until a click or key in the tree ends it and puts the position back at
 * the newest run. The tests compare three things: which buttons are enabled, what is selected and
 * which paths were opened.
 */
#include "shell/MainHistory.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include "MainWindowFixture.h"
#include "model/ui/NodeTreeModel.h"
#include "navigation/RunTestSupport.h"
#include "shell/MainCommands.h"
#include "shell/ui/LinksList.h"

namespace tavlo::test {
namespace {

// A shown window over A, B and C, each with a local link; M, whose own link is followed
// by two further ones; J, a node link to A; and X, whose path holds an "&".
class MainHistoryTest : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        Controller();
        for (const char* name : {"A", "B", "C"})
            nodes_[name] = AddLinked(nullptr, QString::fromLatin1(name), LinkKind::LocalOrLan,
                                     QStringLiteral("/runs/%1.txt").arg(name));
        // M's links take display positions 0, 1 and 2 in the order added, so position 2 is
        // "/runs/m2.txt".
        nodes_["M"] = AddLinked(nullptr, QStringLiteral("M"), LinkKind::LocalOrLan,
                                QStringLiteral("/runs/m.txt"));
        AddLink(nodes_["M"], LinkKind::LocalOrLan, QStringLiteral("/runs/m1.txt"));
        AddLink(nodes_["M"], LinkKind::LocalOrLan, QStringLiteral("/runs/m2.txt"));
        nodes_["J"] = AddLinked(nullptr, QStringLiteral("J"), LinkKind::Hyperlink,
                                QStringLiteral("{Hyperlink} A"));
        nodes_["X"] = AddLinked(nullptr, QStringLiteral("X"), LinkKind::LocalOrLan,
                                QStringLiteral("/runs/x & y.txt"));
        Show();
    }

    // An unknown name gives nullptr and adds nothing to the hash.
    TNode* Node(const char* name) { return nodes_.value(QString::fromLatin1(name)); }
    // Selects the node and runs it with the Node menu's Run, as F9 does.
    void Run(const char* name) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(window_->SelectNode(Node(name)));
        Action("mnuRun")->trigger();
    }
    QWidget* ButtonOf(const char* name) const {
        return Part<QToolBar>("ToolBar")->widgetForAction(Action(name));
    }
    void Click(const char* button) { QTest::mouseClick(ButtonOf(button), Qt::LeftButton); }
    // Presses the modifier, then the key, into the focused list, as a person does.
    void PressKeysOf(const char* button) {
        const QKeySequence keys = Action(button)->shortcut();
        // Only the first key combination is sent below, so a shortcut of several would be pressed
        // incompletely.
        ASSERT_EQ(keys.count(), 1) << button;
        QTest::keyClick(QApplication::focusWidget(), keys[0].key(), keys[0].keyboardModifiers());
    }
    void ClickInTree(const TNode* node) {
        // The row must be on view, since a hidden one has an empty rectangle and the click would
        // miss it.
        const QModelIndex index = Model()->IndexOf(node);
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {},
                          View()->visualRect(index).center());
    }
    // Which of Back, the drop-down and Next are enabled, as "back down next".
    QString Buttons() const {
        // The order is fixed whatever the state, and with all three disabled the result is an
        // empty string.
        QStringList enabled;
        if (Action("ToolBtnBack")->isEnabled()) enabled << QStringLiteral("back");
        if (Action("ToolBtnDown")->isEnabled()) enabled << QStringLiteral("down");
        if (Action("ToolBtnNext")->isEnabled()) enabled << QStringLiteral("next");
        return enabled.join(u' ');
    }
    QString Selected() const {
        const TNode* node = window_->Package().Selected();
        return node ? node->Text() : QString();
    }
    QList<QAction*> MenuItems() {
        // Opening comes first because it builds the items. Pointers from an earlier call must not
        // be used after a later one, MenuCaptions() included.
        Open("popMnulHistoryRunNodeList");
        return Part<QMenu>("popMnulHistoryRunNodeList")->actions();
    }
    QStringList MenuCaptions() {
        QStringList captions;
        for (const QAction* item : MenuItems()) captions << item->text();
        return captions;
    }

    // Keeps the opened paths in order, repeats included, so a test can tell a run from a mere
    // selection.
    RecordingShellOpener opener_;
    QHash<QString, TNode*> nodes_;
};

TEST_F(MainHistoryTest, ButtonsCarryTheirHintsAndStartDisabled) {
    EXPECT_EQ(Action("ToolBtnBack")->toolTip(), "Backward to last node");
    EXPECT_EQ(Action("ToolBtnBack")->statusTip(), "Backward to last node");
    EXPECT_EQ(Action("ToolBtnNext")->toolTip(), "Forward to next node");
    EXPECT_TRUE(Action("ToolBtnDown")->statusTip().isEmpty());
    EXPECT_EQ(Buttons(), "");

    auto* arrow = qobject_cast<QToolButton*>(ButtonOf("ToolBtnDown"));
    ASSERT_NE(arrow, nullptr);
    // With InstantPopup a press opens the menu at once and does not trigger the button's own
    // action.
    EXPECT_EQ(arrow->popupMode(), QToolButton::InstantPopup);
    EXPECT_EQ(arrow->defaultAction(), Action("ToolBtnDown"));
    EXPECT_EQ(Action("ToolBtnDown")->menu<QMenu*>(), Part<QMenu>("popMnulHistoryRunNodeList"));
}

TEST_F(MainHistoryTest, BackAndNextByToolButtonSelectWithoutRunning) {
    Run("A");
    Run("B");
    Run("C");
    EXPECT_EQ(Buttons(), "back down");
    // The first Back selects C, the newest run, and Next stays disabled; only the second Back
    // moves to B and enables it. At A, the oldest, Back is disabled. Each step starts where the
    // one before it ended.
    const struct {
        const char* button;
        const char* selected;
        const char* buttons;
    } steps[] = {
        {"ToolBtnBack", "C", "back down"}, {"ToolBtnBack", "B", "back down next"},
        {"ToolBtnBack", "A", "down next"}, {"ToolBtnNext", "B", "back down next"},
        {"ToolBtnNext", "C", "back down"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.button) + " to " + step.selected);
        Click(step.button);
        EXPECT_EQ(Selected(), step.selected);
        EXPECT_EQ(Buttons(), step.buttons);
        EXPECT_EQ(window_->Focus(), TfrmMain::FocusArea::Tree);
    }
    // Five clicks on Back and Next added nothing to the three runs.
    EXPECT_EQ(opener_.Opened(), QStringList({"/runs/A.txt", "/runs/B.txt", "/runs/C.txt"}));
}

TEST_F(MainHistoryTest, BackAndNextByTheirKeys) {
    EXPECT_EQ(Action("ToolBtnBack")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Left));
    EXPECT_EQ(Action("ToolBtnNext")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Right));
    Run("A");
    Run("B");
    PressKeysOf("ToolBtnBack");
    EXPECT_EQ(Selected(), "B");
    // Holding the modifier of the keys is no key press that ends browsing.
    PressKeysOf("ToolBtnBack");
    EXPECT_EQ(Selected(), "A");
    PressKeysOf("ToolBtnNext");
    EXPECT_EQ(Selected(), "B");
    EXPECT_EQ(Buttons(), "back down");
}

TEST_F(MainHistoryTest, AClickOrAKeyInTheTreeEndsBrowsing) {
    Run("A");
    Run("B");
    Run("C");
    Click("ToolBtnBack");
    Click("ToolBtnBack");
    ASSERT_EQ(Buttons(), "back down next");
    // A is itself in the history, yet clicking it does not make it the browsing position: Next is
    // disabled, and the next Back starts from C.
    ClickInTree(Node("A"));
    EXPECT_EQ(Buttons(), "back down");
    Click("ToolBtnBack");  // from the newest run again
    EXPECT_EQ(Selected(), "C");
    Click("ToolBtnBack");
    ASSERT_EQ(Buttons(), "back down next");
    QTest::keyClick(View(), Qt::Key_Down);
    EXPECT_EQ(Buttons(), "back down");
}

TEST_F(MainHistoryTest, ARunWhileBrowsingIsRecordedOnlyAfterAClickOrKey) {
    Run("A");
    Run("B");
    Click("ToolBtnBack");
    Run("C");  // the Run command alone does not end browsing
    // Newest first. C was opened but is missing here, because the Back above had started browsing.
    EXPECT_EQ(MenuCaptions(), QStringList({"/runs/B.txt", "/runs/A.txt"}));
    // Enter ends browsing before it runs the selected node.
    QTest::keyClick(View(), Qt::Key_Return);
    // C is still selected from the Run above, so Enter runs it again: opened twice, recorded once.
    EXPECT_EQ(MenuCaptions(), QStringList({"/runs/C.txt", "/runs/B.txt", "/runs/A.txt"}));
    EXPECT_EQ(opener_.Opened(),
              QStringList({"/runs/A.txt", "/runs/B.txt", "/runs/C.txt", "/runs/C.txt"}));
}

TEST_F(MainHistoryTest, AFurtherLinkIsRecordedWithItsPositionAndBackSelectsItsRow) {
    // Position 2 is the last of M's three links, so Back has to restore a row as well as a node.
    ASSERT_TRUE(window_->SelectNodeAndLink(Node("M"), 2));
    QTest::keyClick(Links(), Qt::Key_Return);
    EXPECT_EQ(opener_.Opened(), QStringList({"/runs/m2.txt"}));
    EXPECT_EQ(Buttons(), "back down");
    // Moves the selection off M; otherwise the checks after Back would hold even if it did
    // nothing.
    ClickInTree(Node("A"));
    Click("ToolBtnBack");
    EXPECT_EQ(Selected(), "M");
    // Back to a further link puts the focus in the links list, where Back to a node's own link
    // leaves it in the tree.
    EXPECT_EQ(window_->Focus(), TfrmMain::FocusArea::Links);
    EXPECT_EQ(Links()->SelectedDisplayPosition(), 2);
}

TEST_F(MainHistoryTest, NodeLinksAreNotRecorded) {
    Run("J");
    // Running J goes to the node it names, A, and that jump leaves the history empty.
    EXPECT_EQ(Selected(), "A");
    EXPECT_EQ(Buttons(), "");
    EXPECT_TRUE(MenuItems().isEmpty());
}

TEST_F(MainHistoryTest, TheDropDownListsTheRunPathsAndRunsTheOneChosen) {
    Run("A");
    Run("B");
    Run("X");
    // In an action's text a single "&" marks the mnemonic letter, so the one in the path must be
    // doubled to be shown.
    const QStringList captions({"/runs/x && y.txt", "/runs/B.txt", "/runs/A.txt"});  // "&" as is
    EXPECT_EQ(MenuCaptions(), captions);
    // Each opening builds the items anew.
    const QList<QAction*> items = MenuItems();
    ASSERT_EQ(items.size(), 3);
    for (const QAction* item : items)
        EXPECT_FALSE(item->icon().isNull()) << item->text().toStdString();

    // C was never run, so a selection moved by the menu item or by Back would show.
    ASSERT_TRUE(window_->SelectNode(Node("C")));
    // The list is newest first, so index 2 is A, the oldest run.
    items[2]->trigger();
    EXPECT_EQ(opener_.Opened().last(), "/runs/A.txt");
    // Neither the selection nor the history moves.
    EXPECT_EQ(Selected(), "C");
    // Running A from the menu neither adds it again nor moves it to the top.
    EXPECT_EQ(MenuCaptions(), captions);
    Click("ToolBtnBack");
    // X is still the newest run, so the menu's run did not shift where Back starts.
    EXPECT_EQ(Selected(), "X");
}

TEST_F(MainHistoryTest, AnotherPackageLeavesTheOldRunsListedButBackLeadsNowhere) {
    Run("A");
    Run("B");
    Action("mnuNew")->trigger();
    EXPECT_EQ(Buttons(), "down");
    // A click in the tree would normally put browsing back at the newest run; here it must not
    // enable Back, as neither run has a node in the new package.
    ClickInTree(Tree().FirstRoot());
    EXPECT_EQ(Buttons(), "down");
    const QList<QAction*> items = MenuItems();
    ASSERT_EQ(items.size(), 2);
    // The item still opens B's path, though B is not in the new tree.
    items[0]->trigger();
    EXPECT_EQ(opener_.Opened().last(), "/runs/B.txt");
}

TEST_F(MainHistoryTest, TheRunOfACutNodeIsSkipped) {
    Run("A");
    Run("B");
    ASSERT_TRUE(window_->SelectNode(Node("B")));
    Action("mnuCut")->trigger();
    // Cutting moves B into another tree without destroying it, so the history can't rely on the
    // node being gone to pass it over.
    ASSERT_NE(Node("B")->Tree(), &Tree());  // alive in the clipboard
    Click("ToolBtnBack");
    // B is the newest run, but Back passes it over and lands on A, the oldest, so Back is then
    // disabled.
    EXPECT_EQ(Selected(), "A");
    EXPECT_EQ(Buttons(), "down next");
}

}  // namespace
}  // namespace tavlo::test
