/*
 * Drives the main window through its named actions and menus and checks their texts, order, wiring
 * and enabled states. Text checks run from a table, one test per row, while the behaviour tests
 * build a small tree and replace the window's run and folder callbacks with lambdas that append to
 * lists. A typical check selects a node or moves the focus, calls Open on a menu, and only then
 * reads its items' states or triggers one. The recording lists keep growing within a test, so
 * later expectations include the earlier entries.
 */
#include <QKeySequence>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSize>
#include <QToolBar>
#include <QTreeView>

#include "MainWindowFixture.h"
#include "model/LinkRecord.h"
#include "shell/ui/LinksList.h"
#include "shell/ui/PathBox.h"

namespace tavlo {
namespace {

using test::MainWindowFixture;
using MainWindowCommandsTest = MainWindowFixture;

// One table row: the action's object name and the exact texts it must carry. An ampersand in the
// caption marks the mnemonic letter and is part of the compared text. An empty shortcut or hint
// means the action must have none.
struct CommandText {
    const char* name;
    const char* caption;
    const char* shortcut;
    const char* hint;
};

// The window fixture is already a test class, so the parameter is mixed in through
// WithParamInterface. Every row runs as its own test with a fixture of its own.
class MainCommandTextTest : public MainWindowFixture,
                            public ::testing::WithParamInterface<CommandText> {};

TEST_P(MainCommandTextTest, CarriesItsCaptionShortcutAndHint) {
    const CommandText& c = GetParam();
    QAction* action = Action(c.name);
    // Stops here when no action has that name, since the next lines dereference the pointer.
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), c.caption);
    // Both sides are compared as key sequences, not as spelling. For an empty string the sequence
    // is empty, which equals the shortcut of an action that was given none.
    EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(c.shortcut)));
    EXPECT_EQ(action->statusTip(), c.hint);
}

// Shared by the four Run rows. Hints are compared character for character, so the odd spacing
// around the commas counts.
const char* const kRunHint = "Open linked resource(program ,folder,file,internet resource)";
const char* const kAddRootHint =
    "Add a root node(Can drag directly files or folders to tree view or relevant list view)";
const char* const kAddChildHint =
    "Add a subnode (Can drag directly files or folders to tree view or relevant list view)";

// The lambda at the end turns the action name into the test name. GoogleTest needs such names to
// be unique and made of letters, digits and underscores, so an action can have only one row here.
// Menu and pop-up rows may repeat a shortcut, as F9 does for mnuRun, popMnuBtnRun and
// popMnulstRun, but the tool button rows expect none.
INSTANTIATE_TEST_SUITE_P(
    Items, MainCommandTextTest,
    ::testing::Values(
        CommandText{"mnuOpenParentFolder", "Open Containing Folder", "",
                    "Open linked file's folder"},
        CommandText{"mnuNew", "&New", "", "Create a new project"},
        CommandText{"mnuSave", "&Save", "Ctrl+S", "Save current project"},
        CommandText{"mnuSaveAs", "Save As...", "", ""},
        CommandText{"mnuSetPassword", "Set Password", "", "Encrypt current project"},
        CommandText{"mnuOptions", "&Options", "", "Program Option Settings"},
        CommandText{"mnuExit", "E&xit", "", "Exit program"},
        CommandText{"mnuRun", "&Run", "F9", kRunHint},
        CommandText{"mnuUndo", "&Undo", "Ctrl+Z", "Undo last action"},
        CommandText{"mnuRedo", "&Redo", "Ctrl+Y", "Redo last action"},
        CommandText{"mnuNewRootNode", "Add Root Node", "Ctrl+R", kAddRootHint},
        CommandText{"mnuNewChildNode", "Add Child Node", "Ctrl+H", kAddChildHint},
        CommandText{"mnuCut", "Cu&t", "Ctrl+X", "Cut node"},
        CommandText{"mnuCopy", "&Copy", "Ctrl+C", "Copy node"},
        CommandText{"mnuPaste", "&Paste", "Ctrl+V", "Paste node"},
        CommandText{"mnuLinkNode", "Hyper-link as Paste", "", "Paste as a Hyper-Link node"},
        CommandText{"mnuDelete", "Delete", "Del", "Delete node"},
        CommandText{"mnuRename", "R&ename", "F2", "Rename node"},
        CommandText{"MnuEmptyRecycle", "Empty Recycle bin", "", "Empty Recycle bin node"},
        CommandText{"mnuLayNode", "Lay &Node", "Ctrl+N", "Lay node"},
        CommandText{"mnuExpand", "Expand", "", "Expand node"},
        CommandText{"mnuCollapse", "Collapse", "", "Collapse node"},
        CommandText{"mnuDisplayModel", "Simple model", "", "Interface mode"},
        CommandText{"mnuTavloHelp", "Tavlo Help", "", ""},
        CommandText{"mnuAbout", "About Tavlo...", "", ""},
        CommandText{"ToolBtnUp", "Up", "", "Jump to current node's parent node"},
        CommandText{"ToolBtnRun", "Run", "", kRunHint},
        CommandText{"ToolBtnLinkNode", "Hyper-link as Paste", "", "Paste as a Hyper-Link node"},
        CommandText{"ToolBtnUndo", "&Undo", "", "Undo last action"},
        CommandText{"ToolBtnRedo", "&Redo", "", "Redo last action"},
        CommandText{"popMnuBtnRun", "&Run", "F9", kRunHint},
        CommandText{"popMnuBtnOpenParentFolder", "Open Containing Folder", "",
                    "Open linked file's folder"},
        CommandText{"popMnuBtnNewRootNode", "Add Root Node", "Ctrl+R", kAddRootHint},
        CommandText{"popMnuBtnNewChildNode", "Add Child Node", "Ctrl+H", kAddChildHint},
        CommandText{"popMnuBtnCut", "Cu&t", "Ctrl+X", "Cut node"},
        CommandText{"popMnuBtnCopy", "&Copy", "Ctrl+C", "Copy node"},
        CommandText{"popMnuBtnPaste", "&Paste", "Ctrl+V", "Paste node"},
        CommandText{"popMnuBtnDelete", "Delete", "Del", "Delete node"},
        CommandText{"popMnuBtnRename", "R&ename", "F2", "Rename node"},
        CommandText{"popMnuBtnEmptyRecycle", "Empty Recycle bin", "", "Empty Recycle bin node"},
        CommandText{"popMnuBtnLayNode", "Lay &Node", "Ctrl+N", "Lay node"},
        CommandText{"popMnuBtnUp", "Move &Up", "Ctrl+U", ""},
        CommandText{"popMnuBtnDown", "Move &Down", "Ctrl+D", ""},
        CommandText{"popMnuBtnExpand", "Expand", "", "Expand node"},
        CommandText{"popMnuBtnCollapse", "Collapse", "", "Collapse node"},
        CommandText{"popMnulstRun", "&Run", "F9", kRunHint},
        CommandText{"popMnulstOpenParentFolder", "Open Containing Folder", "",
                    "Open linked file's folder"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowCommandsTest, OpenAndReopenHintsNameTheOpenPackage) {
    Open("mnuFile");
    // The fixture's program folder is expected as the open package's path, so the hint is built at
    // run time and these two items cannot be rows of the table above.
    const QString package = "(Current opened data package folder path:" + program_.path() + ")";
    EXPECT_EQ(Action("mnuOpen")->text(), "Open");
    EXPECT_EQ(Action("mnuOpen")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    // The two spaces before "project" belong to the expected text.
    EXPECT_EQ(Action("mnuOpen")->statusTip(), "Open a  project" + package);
    QMenu* reopen = window_->ReopenMenu();
    EXPECT_EQ(reopen->objectName(), "mnuReopen");
    EXPECT_EQ(reopen->title(), "Reopen");
    // The hint is read from the action that stands for the submenu in its parent menu, not from
    // the menu widget.
    EXPECT_EQ(reopen->menuAction()->statusTip(), "Select most recently opened project" + package);
}

// The names of a tool bar's or menu's items in order, "|" for a separator.
QStringList ItemNames(const QWidget* holder) {
    // Follows the order of the widget's action list, which is the order shown. An item without an
    // object name gives an empty string, so it still takes a place in the result.
    QStringList names;
    for (QAction* action : holder->actions())
        names << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
    return names;
}

TEST_F(MainWindowCommandsTest, TheToolBarAndTheNodeMenusHoldTheCommandsThatExistInOrder) {
    // Separators are compared here too, so moving a button into another group fails even when the
    // order of the buttons stays the same.
    EXPECT_EQ(
        ItemNames(Part<QToolBar>("ToolBar")),
        QStringList({"ToolBtnBack", "ToolBtnDown", "ToolBtnNext", "ToolBtnUp", "ToolBtnExpand",
                     "ToolBtnCollapse", "|", "ToolBtnRun", "|", "ToolBtnProperty", "ToolBtnFind",
                     "ToolBtnLinkNode", "|", "ToolBtnUndo", "ToolBtnRedo"}));
    // The pattern needs a first character other than a bar, so it drops separators and unnamed
    // items. For example "mnuRun", "|", "mnuUndo" becomes "mnuRun", "mnuUndo": the order is
    // checked, the grouping is not.
    EXPECT_EQ(ItemNames(Part<QMenu>("mnuNode")).filter(QRegularExpression("^[^|]")),
              QStringList({"mnuRun", "mnuUndo", "mnuRedo", "mnuNewRootNode", "mnuNewChildNode",
                           "mnuCut", "mnuCopy", "mnuPaste", "mnuLinkNode", "mnuDelete", "mnuRename",
                           "MnuEmptyRecycle", "mnuLayNode", "mnuExpand", "mnuCollapse", "mnuFind",
                           "mnuProperty"}));
    // popMnuBtnUp and popMnuBtnDown have rows in the text table but are not expected in this menu,
    // so adding them to it means changing this list.
    EXPECT_EQ(ItemNames(Part<QMenu>("popMnuMainview")).filter(QRegularExpression("^[^|]")),
              QStringList({"popMnuBtnRun", "popMnuBtnOpenParentFolder", "popMnuBtnNewRootNode",
                           "popMnuBtnNewChildNode", "popMnuBtnCut", "popMnuBtnCopy",
                           "popMnuBtnPaste", "popMnuBtnDelete", "popMnuBtnRename",
                           "popMnuBtnEmptyRecycle", "popMnuBtnLayNode", "popMnuBtnExpand",
                           "popMnuBtnCollapse", "popMnuBtnProperty"}));
    EXPECT_EQ(ItemNames(Part<QMenu>("popMnulstRelativelyLink")).filter(QRegularExpression("^[^|]")),
              QStringList({"popMnulstRun", "popMnulstOpenParentFolder", "popMnulstLinkDelete",
                           "popMnulstLinkProperty"}));
    // Nothing to undo, redo or link to in a window just made.
    for (const char* name :
         {"mnuUndo", "mnuRedo", "mnuLinkNode", "ToolBtnLinkNode", "ToolBtnUndo", "ToolBtnRedo"})
        EXPECT_FALSE(Action(name)->isEnabled()) << name;
}

TEST_F(MainWindowCommandsTest, FileCommandsAreHandedOn) {
    // Pairs an action with the window signal it must emit, held as a pointer to member so that one
    // loop can serve them all.
    struct Wiring {
        const char* action;
        void (TfrmMain::*signal)();
    };
    for (const Wiring& w :
         {Wiring{"mnuNew", &TfrmMain::NewRequested}, Wiring{"mnuOpen", &TfrmMain::OpenRequested},
          Wiring{"mnuSaveAs", &TfrmMain::SaveAsRequested},
          Wiring{"mnuSetPassword", &TfrmMain::SetPasswordRequested},
          Wiring{"mnuOptions", &TfrmMain::OptionsRequested}}) {
        // A new spy for each row starts at zero and must exist before the trigger, because it
        // counts only what is emitted after it is made. A count of exactly 1 also catches an
        // action connected twice.
        QSignalSpy spy(window_.get(), w.signal);
        Action(w.action)->trigger();
        EXPECT_EQ(spy.count(), 1) << w.action;
    }
    QSignalSpy saved(window_.get(), &TfrmMain::SaveRequested);
    // QAction::trigger does nothing on a disabled action, so the window is marked as changed
    // before Save is triggered.
    window_->SetModified();
    Action("mnuSave")->trigger();
    EXPECT_EQ(saved.count(), 1);
}

// Sets up three root nodes that differ in what can be done with them: a recycle bin without a
// path, a node with a web address plus one further link to a file, and a node with a file path.
// Running and opening folders only leave entries in the lists below.
class MainAvailabilityTest : public MainWindowFixture {
  protected:
    void SetUp() override {
        // The base goes first because the window and tree used below come from it.
        MainWindowFixture::SetUp();
        recycle_ =
            AddLinked(nullptr, QStringLiteral("Recycle bin"), LinkKind::RecycleStation, QString());
        // Gives the bin a child, so there is something to expand and collapse.
        Add(recycle_, QStringLiteral("Deleted"));
        web_ = AddLinked(nullptr, QStringLiteral("Web"), LinkKind::LocalOrLan,
                         QStringLiteral("http://example.org/page"));
        // A further link beside the node's own web address. It is the only row in the links list
        // and is reported as position 1, not 0.
        AddLink(web_, LinkKind::LocalOrLan, QStringLiteral("/docs/a.txt"));
        file_ = AddLinked(nullptr, QStringLiteral("File"), LinkKind::LocalOrLan,
                          QStringLiteral("/docs/b.txt"));
        window_->SetContainingFolderCheck([this](const QString& path) {
            asked_ << path;
            return path.startsWith('/');
        });
        window_->SetOpenContainingFolder([this](const QString& path) { opened_ << path; });
        window_->SetRunNode([this](TNode* node) { ranNodes_ << node; });
        // Only the position is kept; the node argument is ignored.
        window_->SetRunLink([this](TNode*, int position) { ranLinks_ << position; });
        // Shown last, with nodes and callbacks in place. The tests below move the keyboard focus,
        // which a widget in a hidden window cannot hold.
        Show();
    }
    // The action is used without a null check, so the name must be that of an existing action.
    bool Enabled(const char* name) const { return Action(name)->isEnabled(); }

    TNode* recycle_ = nullptr;
    TNode* web_ = nullptr;
    TNode* file_ = nullptr;
    // Paths passed to the containing folder check, in the order asked.
    QStringList asked_;
    QStringList opened_;
    QList<TNode*> ranNodes_;
    QList<int> ranLinks_;  // display positions
};

TEST_F(MainAvailabilityTest, TheRecycleBinCannotRunButOpensLikeAnyParent) {
    // A failed selection ends the test at once, as the states below would then describe some other
    // node.
    ASSERT_TRUE(window_->SelectNode(recycle_));
    Open("mnuNode");
    EXPECT_FALSE(Enabled("mnuRun"));
    EXPECT_TRUE(Enabled("mnuExpand"));
    EXPECT_TRUE(Enabled("mnuCollapse"));
    Open("popMnuMainview");
    EXPECT_FALSE(Enabled("popMnuBtnRun"));
    EXPECT_TRUE(Enabled("popMnuBtnExpand"));
    EXPECT_FALSE(Enabled("popMnuBtnOpenParentFolder"));  // no link path
}

TEST_F(MainAvailabilityTest, AnEmptyTreeOffersNothingToRun) {
    // Empties the tree, so the node pointers stored by SetUp are not used from here on.
    window_->ResetMainWindow();
    Open("mnuNode");
    EXPECT_FALSE(Enabled("mnuRun"));
    EXPECT_FALSE(Enabled("ToolBtnRun"));
    EXPECT_FALSE(Enabled("mnuExpand"));
    Open("popMnuMainview");
    EXPECT_FALSE(Enabled("popMnuBtnRun"));
    EXPECT_FALSE(Enabled("popMnuBtnExpand"));
    EXPECT_FALSE(Enabled("popMnuBtnCollapse"));
    // Triggering by code must have no effect either, not just a click on the greyed item.
    Action("mnuRun")->trigger();
    EXPECT_TRUE(ranNodes_.isEmpty());
}

TEST_F(MainAvailabilityTest, RunActsOnTheListThatHasTheFocus) {
    ASSERT_TRUE(window_->SelectNode(web_));
    Action("mnuRun")->trigger();
    // After selecting a node, Run goes to that node and not to the link in its list.
    EXPECT_EQ(ranNodes_, QList<TNode*>({web_}));

    // The path box is neither the tree nor the links list, so Run has no target there. Both ways
    // in are tried, the action and the F9 key, and the node count must stay at 1.
    PathBox()->setFocus();
    ASSERT_EQ(window_->Focus(), TfrmMain::FocusArea::Neither);
    Action("mnuRun")->trigger();
    QTest::keyClick(window_.get(), Qt::Key_F9);
    EXPECT_EQ(ranNodes_.size(), 1);
    EXPECT_TRUE(ranLinks_.isEmpty());

    // Without a row the list runs nothing.
    Links()->setFocus();
    Action("mnuRun")->trigger();
    EXPECT_TRUE(ranLinks_.isEmpty());
    // Focus alone was not enough above; with a current row the same command runs the link. Row 0
    // is recorded as position 1.
    Links()->setCurrentItem(Links()->topLevelItem(0));
    QTest::keyClick(window_.get(), Qt::Key_F9);
    EXPECT_EQ(ranLinks_, QList<int>({1}));
    EXPECT_EQ(ranNodes_.size(), 1);
}

TEST_F(MainAvailabilityTest, EnterAndDoubleClickRun) {
    ASSERT_TRUE(window_->SelectNode(file_));
    // Qt tells the main Return key from the keypad's Enter. The tree is tested with the first and
    // the list with the second.
    QTest::keyClick(View(), Qt::Key_Return);
    EXPECT_EQ(ranNodes_, QList<TNode*>({file_}));

    // Position 1 is the list's row 0, the same row that is double-clicked below.
    ASSERT_TRUE(window_->SelectNodeAndLink(web_, 1));
    QTest::keyClick(Links(), Qt::Key_Enter);
    EXPECT_EQ(ranLinks_.size(), 1);
    QTreeWidgetItem* row = Links()->topLevelItem(0);
    // Emits the signal directly instead of sending mouse events, so the check does not depend on
    // where the row is drawn.
    emit Links()->itemDoubleClicked(row, 0);
    EXPECT_EQ(ranLinks_.size(), 2);
    // The tree's own menu always runs the node.
    Action("popMnuBtnRun")->trigger();
    // A link is still picked, yet web_ itself is run. file_ is the entry left by the Return key
    // above.
    EXPECT_EQ(ranNodes_, QList<TNode*>({file_, web_}));
}

TEST_F(MainAvailabilityTest, OpenContainingFolderFollowsTheFocusedLink) {
    ASSERT_TRUE(window_->SelectNode(web_));
    Open("mnuFile");
    EXPECT_FALSE(Enabled("mnuOpenParentFolder"));
    // Exactly one entry: selecting the node did not ask, opening the menu did, and it asked about
    // the node's own link.
    EXPECT_EQ(asked_, QStringList({"http://example.org/page"}));

    PathBox()->setFocus();
    Open("mnuFile");
    EXPECT_FALSE(Enabled("mnuOpenParentFolder"));
    EXPECT_EQ(asked_.size(), 1);  // no path, nothing to ask

    Links()->setFocus();
    Open("popMnulstRelativelyLink");
    // The list has the focus but no current row yet, so there is no link to run.
    EXPECT_FALSE(Enabled("popMnulstRun"));
    Links()->setCurrentItem(Links()->topLevelItem(0));
    // The menu is opened anew after the row is picked, before its states are read again.
    Open("popMnulstRelativelyLink");
    EXPECT_TRUE(Enabled("popMnulstRun"));
    EXPECT_TRUE(Enabled("popMnulstOpenParentFolder"));
    Action("popMnulstOpenParentFolder")->trigger();
    // The further link's path is opened, not the web address of the node that holds it.
    EXPECT_EQ(opened_, QStringList({"/docs/a.txt"}));

    ASSERT_TRUE(window_->SelectNode(file_));
    Open("popMnuMainview");
    EXPECT_TRUE(Enabled("popMnuBtnOpenParentFolder"));
    Action("popMnuBtnOpenParentFolder")->trigger();
    // The tree's menu uses the node's own link. The first entry is left over from the list's menu
    // above.
    EXPECT_EQ(opened_, QStringList({"/docs/a.txt", "/docs/b.txt"}));
}

TEST_F(MainWindowCommandsTest, DisplayModesRestoreTheSizeOfCreation) {
    Show();
    // Taken before any resizing, as both modes are measured against this size.
    const QSize created = window_->size();
    QWidget* rightPane = Part<QWidget>("panRightview");
    // Moves away from the first size, so that returning to it can be told from leaving the window
    // alone.
    window_->resize(created.width() + 100, created.height() + 50);
    Action("mnuDisplayModel")->trigger();
    EXPECT_TRUE(rightPane->isHidden());
    // The width comes from the size at creation, not the enlarged one: a window created 800 wide
    // becomes 800 / 2 + 20 = 420. The extra 50 of height is dropped too.
    EXPECT_EQ(window_->size(), QSize(created.width() / 2 + 20, created.height()));
    // The caption names the mode that the next trigger leads to.
    EXPECT_EQ(Action("mnuDisplayModel")->text(), "Full mode");

    Action("mnuDisplayModel")->trigger();
    EXPECT_FALSE(rightPane->isHidden());
    EXPECT_EQ(window_->size(), created);
    EXPECT_EQ(Action("mnuDisplayModel")->text(), "Simple model");
}

TEST_F(MainWindowCommandsTest, ResizingGivesTheRightPaneHalfTheWindow) {
    Show();
    window_->resize(900, 600);
    // Lets pending resize and layout events run before the pane is measured.
    QCoreApplication::processEvents();
    // 900 / 2 - 2 = 448 pixels.
    EXPECT_EQ(Part<QWidget>("panRightview")->width(), 900 / 2 - 2);
}

}  // namespace
}  // namespace tavlo
