/*
 * Exercises the main window's editing commands through shortcuts, menu items, pop-up items and
 * tool buttons, and checks the tree, the undo journal, the node clipboard and the captions.
 * EditCommandTest is table-driven: EveryReach pairs each command with the ways to reach it, and
 * Run prepares the tree, sets the command off and checks the result. The other tests follow longer
 * sequences, such as undo after a cut or a change of package. Answers to questions are queued in
 * person_ before the command that asks, and a name editor counts as closed only after events have
 * run.
 */
#include <QClipboard>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <functional>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "model/LinkRecord.h"
#include "model/ui/NodeTreeModel.h"
#include "navigation/RunTestSupport.h"
#include "shell/MainEditing.h"
#include "shell/ui/LinksList.h"
#include "shell/ui/PathBox.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using Button = PersonInterface::Button;

// Compared character for character with what the person is shown, so the space before the comma
// counts.
const QString kSameName =
    QStringLiteral("The same name between Appointed node and Current Node ,please rename.");

// A new package (Bookmark and Recycle Bin) with Work\Memo, which has two further links,
// Work\Plans and Songs, in a shown window.
class MainEditingTest : public test::MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        package_.StartNew();
        TNode* work = Add(nullptr, QStringLiteral("Work"));
        TNode* memo = AddLinked(work, QStringLiteral("Memo"), LinkKind::LocalOrLan,
                                QStringLiteral("/docs/memo.txt"));
        // With the link given by AddLinked, Memo has three links, of which the links list shows
        // these two. Later checks for 3 links and 2 rows rest on this.
        AddLink(memo, LinkKind::LocalOrLan, QStringLiteral("/docs/a.txt"));
        AddLink(memo, LinkKind::LocalOrLan, QStringLiteral("/docs/b.txt"));
        Add(work, QStringLiteral("Plans"));
        Add(nullptr, QStringLiteral("Songs"));
        Tree().SortAll();
        Show();
    }

    void Select(const QString& path) {
        // A failed ASSERT leaves just this helper, not the test that called it. A caller that must
        // not go on with the wrong node selected has to check for failure itself.
        ASSERT_TRUE(window_->SelectNode(Node(path))) << path.toStdString();
    }
    // The names come in the tree's own order, so comparing two such lists also shows whether
    // siblings have changed places.
    QStringList Names(const TNode* parent) {
        QStringList names;
        for (int row = 0; row < Tree().ChildCount(parent); ++row)
            names << Tree().Child(parent, row)->Text();
        return names;
    }
    QModelIndex IndexOf(const TNode* node) const { return Model()->IndexOf(node); }
    // The box in which the node's name is being edited; none when it is not.
    QLineEdit* NameEditor(const TNode* node) const {
        return qobject_cast<QLineEdit*>(View()->indexWidget(IndexOf(node)));
    }
    // Looks at the current row alone, whereas NameEditor can ask about a node that is not current.
    // EndEditing waits on this one, so it suits an editor on the current row.
    bool Editing() const { return View()->indexWidget(View()->currentIndex()) != nullptr; }
    // The editor takes Enter and Escape after the key has gone by.
    void EndEditing(QLineEdit* editor, Qt::Key key) {
        QTest::keyClick(editor, key);
        ASSERT_TRUE(test::RunEventsUntil([this] { return !Editing(); }));
    }
    // Escape keeps the name the node already has, so this closes the editor of a freshly added
    // node without adding a rename to the journal.
    void EndEditingOf(const QString& path) {
        QLineEdit* editor = NameEditor(Node(path));
        ASSERT_NE(editor, nullptr) << path.toStdString();
        EndEditing(editor, Qt::Key_Escape);
    }
    // F2 on the selected node, the text typed into its name, and the key that ends it.
    void TypeName(const QString& typed, Qt::Key end) {
        Key(Qt::Key_F2);
        QLineEdit* editor = NameEditor(Package().Selected());
        ASSERT_NE(editor, nullptr);
        // Typing replaces the old name because the editor opens with its text selected: Minutes
        // typed over Memo gives Minutes. With an empty text nothing is typed and the key ends the
        // editor on the name as it was.
        QTest::keyClicks(editor, typed);
        EndEditing(editor, end);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(View(), key, modifiers);
    }
    QString Text(const char* action) const { return Action(action)->text(); }
    bool Enabled(const char* action) const { return Action(action)->isEnabled(); }
    const TNodeClipboard& Clipboard() const { return window_->Editing().Clipboard(); }
};

// Each command as the person reaches it: its key in the tree, its Node menu item, and its
// tree pop-up item or tool button. Menus are opened first, so that their rules apply.
enum class Way { Key, MenuItem, PopupOrToolButton };

// Declared ahead because the types refer to each other: EditCommand stores functions that take the
// fixture, and the fixture's parameter, Reach, points to an EditCommand.
class EditCommandTest;

// One row of the table. The strings are the names by which Action finds the commands; prepare
// brings the tree and the clipboard into the state the command needs, and check runs after it.
struct EditCommand {
    const char* name;
    const char* menuItem;
    const char* otherItem;  // the pop-up item or the tool button
    QKeyCombination key;    // Key_unknown: the command has no key
    std::function<void(EditCommandTest&)> prepare;
    std::function<void(EditCommandTest&)> check;
};

// Holds a pointer into Table(), whose static vector is not changed after it is built, so the
// pointer stays valid for the whole run.
struct Reach {
    const EditCommand* command;
    Way way;
};

class EditCommandTest : public MainEditingTest, public ::testing::WithParamInterface<Reach> {
  public:
    // A static member rather than a free table, so that the lambdas in its rows may use the
    // fixture's protected helpers.
    static const std::vector<EditCommand>& Table();

  protected:
    void Run() {
        const EditCommand& c = *GetParam().command;
        c.prepare(*this);
        // An ASSERT that fails inside prepare ends that lambda and nothing more. Without this line
        // the command would still run, on a tree that is not ready for it.
        if (HasFailure()) return;
        switch (GetParam().way) {
            case Way::Key:
                Key(c.key.key(), c.key.keyboardModifiers());
                break;
            case Way::MenuItem:
                Trigger(c.menuItem);
                break;
            case Way::PopupOrToolButton:
                // Opened for tool buttons too, since a row does not tell which of the two kinds
                // otherItem is.
                Open("popMnuMainview");
                Action(c.otherItem)->trigger();
                break;
        }
        c.check(*this);
    }

    void Trigger(const char* menuItem) {
        Open("mnuNode");
        Action(menuItem)->trigger();
    }
    // Adding a root opens its name for editing. Closing that editor first means that the Undo or
    // Redo that follows does not meet a name still being typed.
    void AddRootAndLeaveItsName() {
        Trigger("mnuNewRootNode");
        EndEditingOf(QStringLiteral("New Root Node"));
    }
    // Paste and Hyper-link as Paste both need a copied node and a different node to put the result
    // under, so the selection moves to Songs after the copy.
    void CopyMemoAndSelectSongs() {
        Select("Work\\Memo");
        Trigger("mnuCopy");
        Select("Songs");
    }
};

TEST_P(EditCommandTest, ActsOnTheTree) {
    Run();
}

// Stands for "no key" in the table. EveryReach leaves out the key way for such rows, so Run does
// not send it.
constexpr QKeyCombination kNoKey(Qt::Key_unknown);

// The vector is built on the first call and the same one is returned afterwards, which keeps the
// addresses taken by EveryReach good.
const std::vector<EditCommand>& EditCommandTest::Table() {
    using T = EditCommandTest;
    static const std::vector<EditCommand> table = {
        {"AddRootNode", "mnuNewRootNode", "popMnuBtnNewRootNode", Qt::CTRL | Qt::Key_R,
         [](T& t) { t.Select("Work\\Memo"); },
         [](T& t) {
             TNode* added = t.Node("New Root Node");
             ASSERT_NE(added, nullptr);
             // Memo, a child of Work, was selected when the command ran, so a null parent shows
             // that the new root does not depend on the selection.
             EXPECT_EQ(added->Parent(), nullptr);
             EXPECT_NE(t.NameEditor(added), nullptr);
         }},
        {"AddChildNode", "mnuNewChildNode", "popMnuBtnNewChildNode", Qt::CTRL | Qt::Key_H,
         [](T& t) { t.Select("Songs"); },
         [](T& t) {
             TNode* added = t.Node("Songs\\New Node");
             ASSERT_NE(added, nullptr);
             EXPECT_EQ(t.Package().Selected(), added);
             EXPECT_NE(t.NameEditor(added), nullptr);
         }},
        {"Cut", "mnuCut", "popMnuBtnCut", Qt::CTRL | Qt::Key_X,
         [](T& t) { t.Select("Work\\Memo"); },
         [](T& t) {
             EXPECT_EQ(t.Node("Work\\Memo"), nullptr);
             // The label tells which command filled the clipboard: Cut here, Copy in the next row.
             EXPECT_EQ(t.Clipboard().Label(), "Cut");
         }},
        {"Copy", "mnuCopy", "popMnuBtnCopy", Qt::CTRL | Qt::Key_C,
         [](T& t) { t.Select("Work\\Memo"); },
         [](T& t) {
             EXPECT_NE(t.Node("Work\\Memo"), nullptr);
             EXPECT_EQ(t.Clipboard().Label(), "Copy");
             // No menu is opened between the copy and this check, so the tool button has to follow
             // the clipboard by itself.
             EXPECT_TRUE(t.Enabled("ToolBtnLinkNode"));
         }},
        {"Paste", "mnuPaste", "popMnuBtnPaste", Qt::CTRL | Qt::Key_V,
         [](T& t) { t.CopyMemoAndSelectSongs(); },
         [](T& t) {
             TNode* pasted = t.Node("Songs\\Memo");
             ASSERT_NE(pasted, nullptr);
             // Memo's own link and its two further ones: a paste carries them all, unlike
             // Hyper-link as Paste, which gives the new node a single link.
             EXPECT_EQ(pasted->LinkCount(), 3);
             EXPECT_EQ(t.Package().Selected(), pasted);
         }},
        {"Delete", "mnuDelete", "popMnuBtnDelete", QKeyCombination(Qt::Key_Delete),
         [](T& t) {
             t.Select("Songs");
             // Queued now because the question comes up while the command is running, before check
             // gets its turn.
             t.person_.Answer(Button::Yes);
         },
         [](T& t) {
             EXPECT_EQ(t.person_.Texts(),
                       QStringList({" Are you sure you wish to Move Node To Recycle bin?"}));
             EXPECT_EQ(t.Names(t.window_->RecycleBin()), QStringList({"Songs"}));
         }},
        {"Rename", "mnuRename", "popMnuBtnRename", QKeyCombination(Qt::Key_F2),
         [](T& t) { t.Select("Songs"); },
         [](T& t) {
             QLineEdit* editor = t.NameEditor(t.Node("Songs"));
             ASSERT_NE(editor, nullptr);
             EXPECT_EQ(editor->text(), "Songs");
         }},
        {"EmptyRecycle", "MnuEmptyRecycle", "popMnuBtnEmptyRecycle", kNoKey,
         [](T& t) {
             // Moves the node directly in the tree rather than with Delete, so the question about
             // emptying the bin is the only one that check finds.
             t.Tree().Move(t.Node("Songs"), t.window_->RecycleBin(), -1);
             t.Select("Work");
             t.person_.Answer(Button::Yes);
         },
         [](T& t) {
             EXPECT_EQ(t.person_.Texts(), QStringList({"Really Empty Recycle bin?"}));
             EXPECT_TRUE(t.Names(t.window_->RecycleBin()).isEmpty());
         }},
        {"Undo", "mnuUndo", "ToolBtnUndo", Qt::CTRL | Qt::Key_Z,
         [](T& t) { t.AddRootAndLeaveItsName(); },
         [](T& t) { EXPECT_EQ(t.Node("New Root Node"), nullptr); }},
        {"Redo", "mnuRedo", "ToolBtnRedo", Qt::CTRL | Qt::Key_Y,
         [](T& t) {
             t.AddRootAndLeaveItsName();
             t.Trigger("mnuUndo");
             // Redo needs a step that has really been undone. If the root were still there, the
             // check after Redo would pass without Redo having done anything.
             ASSERT_EQ(t.Node("New Root Node"), nullptr);
         },
         [](T& t) { EXPECT_NE(t.Node("New Root Node"), nullptr); }},
        {"HyperlinkAsPaste", "mnuLinkNode", "ToolBtnLinkNode", kNoKey,
         [](T& t) { t.CopyMemoAndSelectSongs(); },
         [](T& t) {
             TNode* link = t.Node("Songs\\Memo");
             ASSERT_NE(link, nullptr);
             // The new node gets one link of its own that names the source by its path, not a copy
             // of Memo's three.
             ASSERT_EQ(link->LinkCount(), 1);
             EXPECT_EQ(link->FirstLink()->FileDepositary, LinkKind::Hyperlink);
             EXPECT_EQ(link->FirstLink()->FPlaceName, "{Hyperlink} Work\\Memo");
         }},
    };
    return table;
}

// Eleven commands in three ways would make 33 cases; the two without a key drop one each, which
// leaves 31.
std::vector<Reach> EveryReach() {
    std::vector<Reach> reaches;
    for (const EditCommand& c : EditCommandTest::Table())
        for (Way way : {Way::Key, Way::MenuItem, Way::PopupOrToolButton})
            if (way != Way::Key || c.key != kNoKey) reaches.push_back({&c, way});
    return reaches;
}

std::string ReachName(const ::testing::TestParamInfo<Reach>& info) {
    // Indexed by the value of Way, so the order here must match the enum: Cut by its menu item
    // becomes Cut_MenuItem. Test names must be unique and are limited to letters, digits and
    // underscores.
    static const char* const kWays[] = {"Key", "MenuItem", "Other"};
    return std::string(info.param.command->name) + '_' + kWays[static_cast<int>(info.param.way)];
}

INSTANTIATE_TEST_SUITE_P(Commands, EditCommandTest, ::testing::ValuesIn(EveryReach()), ReachName);

TEST_F(MainEditingTest, F2OpensTheNameEnterAppliesItEscapeKeepsTheOld) {
    Select("Work\\Memo");
    TypeName(QStringLiteral("Minutes"), Qt::Key_Return);
    TNode* renamed = Node("Work\\Minutes");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(Package().Selected(), renamed);
    EXPECT_EQ(Part<QLineEdit>("lblNodeName")->text(), "Minutes");
    EXPECT_EQ(PathBox()->currentText(), "Work\\Minutes");
    EXPECT_EQ(Text("mnuUndo"), "&Undo(Rename)");
    EXPECT_TRUE(window_->IsModified());

    // A rename given up with Escape must leave both the name and the journal alone, so the count
    // stays at the one entry made by the first rename.
    TypeName(QStringLiteral("Other"), Qt::Key_Escape);
    EXPECT_EQ(renamed->Text(), "Minutes");
    EXPECT_EQ(package_.Journal().Count(), 1);

    // Enter on the name as it was renames nothing.
    TypeName(QString(), Qt::Key_Return);
    EXPECT_EQ(package_.Journal().Count(), 1);
}

// The Enter that ends a name typed in place belongs to the name, whichever way the name
// was opened and whichever Enter ends it: the node's link stays shut.
TEST_F(MainEditingTest, EnterThatEndsATypedNameRunsNothing) {
    Controller();  // Run opens links through the desktop
    const test::RecordingShellOpener desktop;
    TNode* memo = Node("Work\\Memo");  // its own link: /docs/memo.txt
    // Hides the enum of the same name for the rest of this test.
    struct Way {
        const char* name;
        std::function<void()> open;
    };
    const Way ways[] = {
        {"F2",
         [&] {
             // Selected by pointer, not by path: the first round renames Memo to Typed 1, after
             // which its old path finds nothing.
             ASSERT_TRUE(window_->SelectNode(memo));
             Key(Qt::Key_F2);
         }},
        {"AddRootNode", [&] { Key(Qt::Key_R, Qt::ControlModifier); }},
        {"AddChildNode",
         [&] {
             ASSERT_TRUE(window_->SelectNode(memo));
             Key(Qt::Key_H, Qt::ControlModifier);
         }},
        // A node linking to Memo, which running would select.
        {"HyperlinkAsPaste",
         [&] {
             ASSERT_TRUE(window_->SelectNode(memo));
             Key(Qt::Key_C, Qt::ControlModifier);
             Select("Songs");
             Open("mnuNode");
             Action("mnuLinkNode")->trigger();
         }},
    };
    // Qt reports the main Enter key and the one on the keypad as different keys, so code that
    // handles one may miss the other.
    const QKeyCombination enters[] = {QKeyCombination(Qt::Key_Return),
                                      QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter)};
    // Four ways with two Enter keys give Typed 1 to Typed 8. As no name comes twice, none can be
    // refused for matching a sibling's.
    int typed = 0;
    for (const Way& way : ways)
        for (const QKeyCombination enter : enters) {
            SCOPED_TRACE(std::string(way.name) + (enter.key() == Qt::Key_Enter ? " keypad" : ""));
            way.open();
            QLineEdit* editor = NameEditor(Package().Selected());
            ASSERT_NE(editor, nullptr);
            const QString name = QStringLiteral("Typed %1").arg(++typed);
            editor->selectAll();
            QTest::keyClicks(editor, name);
            QTest::keyClick(editor, enter.key(), enter.keyboardModifiers());
            ASSERT_TRUE(test::RunEventsUntil([this] { return !Editing(); }));
            ASSERT_NE(Package().Selected(), nullptr);
            // Also shows that the selection stayed put. Running the hyperlink node would have
            // selected Memo, which is called Typed 2 by then.
            EXPECT_EQ(Package().Selected()->Text(), name);
            EXPECT_EQ(desktop.Opened(), QStringList());
            EXPECT_EQ(person_.Texts(), QStringList());
        }
}

TEST_F(MainEditingTest, ANameASiblingCarriesIsRefusedAndTheOldOneStays) {
    Select("Work\\Plans");
    // Differs from the sibling Memo in case alone, so the refusal shows that names are compared
    // without regard to case.
    TypeName(QStringLiteral("MEMO"), Qt::Key_Return);
    EXPECT_EQ(person_.Texts(), QStringList({kSameName}));
    // The window tells the editor's refusal under the rename's own caption.
    ASSERT_EQ(person_.AllShown().size(), 1u);
    EXPECT_EQ(person_.AllShown()[0].caption, "Rename Node Error!");
    EXPECT_EQ(person_.AllShown()[0].icon, PersonInterface::Icon::None);
    EXPECT_EQ(Names(Node("Work")).size(), 2);
    EXPECT_NE(Node("Work\\Memo"), nullptr);
    // Asked through the view's model as well, since the row must show the old name again and not
    // the refused text.
    EXPECT_EQ(View()->model()->data(IndexOf(Node("Work\\Plans"))).toString(), "Plans");
    EXPECT_FALSE(Enabled("mnuUndo"));
}

// Letters typed in the tree search it; only F2 and Rename open a name.
TEST_F(MainEditingTest, TypingInTheTreeSearchesWithoutEditing) {
    Select("Work");
    QTest::keyClicks(View(), QStringLiteral("so"));
    EXPECT_EQ(Package().Selected(), Node("Songs"));
    EXPECT_FALSE(Editing());
    // A double click is the other usual way to open an editor in a Qt view, and it must not open
    // one here.
    QTest::mouseDClick(View()->viewport(), Qt::LeftButton, {},
                       View()->visualRect(IndexOf(Node("Work"))).center());
    EXPECT_FALSE(Editing());
}

TEST_F(MainEditingTest, ThreeNewRootsAreNumberedAndTheLastIsOpenForItsName) {
    // The names are not ended between the key presses, so each new root has to close the editor of
    // the one before it.
    for (int i = 0; i < 3; ++i) Key(Qt::Key_R, Qt::ControlModifier);
    for (const char* name : {"New Root Node", "New Root Node1", "New Root Node2"})
        EXPECT_NE(Node(QString::fromLatin1(name)), nullptr) << name;
    // Work, Songs, Bookmark and Recycle Bin, plus the three new roots. The first new name has no
    // number, and counting starts at 1 with the second.
    EXPECT_EQ(Tree().RootCount(), 7);
    EXPECT_NE(NameEditor(Node("New Root Node2")), nullptr);
    EXPECT_EQ(NameEditor(Node("New Root Node1")), nullptr);
    EXPECT_EQ(Text("mnuUndo"), "&Undo(Add Root Node)");
}

TEST_F(MainEditingTest, UndoAndRedoCaptionsFollowTheJournalOnMenuAndToolBar) {
    // Checks the menu item and its tool button together. This test opens no menu, so the captions
    // must follow the journal without that.
    const auto expectCommands = [this](const char* undo, bool undoOn, const char* redo,
                                       bool redoOn) {
        for (const char* item : {"mnuUndo", "ToolBtnUndo"}) {
            EXPECT_EQ(Text(item), undo) << item;
            EXPECT_EQ(Enabled(item), undoOn) << item;
        }
        for (const char* item : {"mnuRedo", "ToolBtnRedo"}) {
            EXPECT_EQ(Text(item), redo) << item;
            EXPECT_EQ(Enabled(item), redoOn) << item;
        }
    };
    expectCommands("&Undo", false, "&Redo", false);

    Select("Songs");
    Key(Qt::Key_H, Qt::ControlModifier);
    EndEditingOf(QStringLiteral("Songs\\New Node"));
    Select("Work\\Memo");
    Key(Qt::Key_X, Qt::ControlModifier);
    // Just after a command the caption has no space before the bracket; after an undo or redo step
    // it has one, as in the checks below. The texts are compared exactly, so both forms matter.
    expectCommands("&Undo(Cut)", true, "&Redo", false);

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(Node("Work\\Memo"), nullptr);
    // The journal holds Add Child Node and then Cut. Undoing the cut leaves the first to undo and
    // the second to redo; another undo leaves nothing to undo, and one redo returns to this state.
    expectCommands("&Undo (Add Child Node)", true, "&Redo (Cut)", true);
    Key(Qt::Key_Z, Qt::ControlModifier);
    expectCommands("&Undo", false, "&Redo (Add Child Node)", true);
    Key(Qt::Key_Y, Qt::ControlModifier);
    expectCommands("&Undo (Add Child Node)", true, "&Redo (Cut)", true);
}

TEST_F(MainEditingTest, ClipboardKeysInThePathBoxWorkOnItsText) {
    QClipboard* system = QGuiApplication::clipboard();
    Select("Work\\Memo");
    TPathBox* box = PathBox();
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(system->text(), "Work\\Memo");
    // There are two clipboards: the system's, which holds text, and the window's own, which holds
    // nodes. Copying in the path box must fill just the first.
    EXPECT_TRUE(Clipboard().IsEmpty());

    // The menu's items too give the box its own command, and leave the nodes alone, even
    // with a node to paste.
    Select("Work\\Plans");
    Key(Qt::Key_C, Qt::ControlModifier);
    ASSERT_FALSE(Clipboard().IsEmpty());
    // A node is waiting to be pasted, so an unchanged count proves that Paste went to the box and
    // not to the tree.
    const int nodes = Tree().Count();
    box->setFocus();
    system->setText(QStringLiteral("Songs"));
    box->lineEdit()->selectAll();
    Action("mnuPaste")->trigger();
    EXPECT_EQ(box->currentText(), "Songs");
    EXPECT_EQ(Tree().Count(), nodes);
    box->lineEdit()->selectAll();
    Action("mnuCut")->trigger();
    EXPECT_EQ(box->currentText(), "");
    EXPECT_EQ(system->text(), "Songs");
    EXPECT_NE(Node("Work\\Memo"), nullptr);
    box->setEditText(QStringLiteral("Work"));
    box->lineEdit()->selectAll();
    Action("mnuCopy")->trigger();
    EXPECT_EQ(system->text(), "Work");
    // The box's paste, cut and copy have all run since Plans was copied, and the node clipboard
    // still leads back to it.
    EXPECT_EQ(Clipboard().CopiedSource(Tree()), Node("Work\\Plans"));
}

// Lists what to check with one node selected. An item in neither list is simply not checked for
// that node.
struct ItemStates {
    const char* selected;
    std::vector<const char*> enabled;
    std::vector<const char*> disabled;
};

// The Node menu and the tree's pop-up enable their editing items by the selected node and
// the clipboard; Add Root Node is always there.
TEST_F(MainEditingTest, MenusEnableTheEditingItemsTheSelectionAllows) {
    const std::vector<ItemStates> cases = {
        {"Recycle Bin",
         {"mnuNewRootNode", "mnuNewChildNode", "mnuRename", "MnuEmptyRecycle",
          "popMnuBtnNewChildNode", "popMnuBtnRename", "popMnuBtnEmptyRecycle"},
         {"mnuCut", "mnuCopy", "mnuDelete", "mnuPaste", "mnuLinkNode", "ToolBtnLinkNode",
          "popMnuBtnCut", "popMnuBtnCopy", "popMnuBtnDelete", "popMnuBtnPaste", "mnuProperty",
          "popMnuBtnProperty", "ToolBtnProperty"}},
        {"Bookmark", {"mnuRename"}, {"mnuCut", "mnuCopy", "mnuDelete", "popMnuBtnCut"}},
        {"Work\\Memo",
         {"mnuCut", "mnuCopy", "mnuDelete", "popMnuBtnCut", "popMnuBtnCopy", "popMnuBtnDelete",
          "mnuProperty", "popMnuBtnProperty", "ToolBtnProperty"},
         {"mnuPaste", "popMnuBtnPaste", "mnuLinkNode"}},
    };
    for (const ItemStates& c : cases) {
        SCOPED_TRACE(c.selected);
        Select(QString::fromLatin1(c.selected));
        // Opened after the selection changes, since opening is what brings the items up to date.
        // The node clipboard is still empty in this loop, which is why the Paste items are
        // expected to be off.
        Open("mnuNode");
        Open("popMnuMainview");
        for (const char* item : c.enabled) EXPECT_TRUE(Enabled(item)) << item;
        for (const char* item : c.disabled) EXPECT_FALSE(Enabled(item)) << item;
    }

    // A copy enables Paste, and Hyper-link as Paste while the copied node is in the tree.
    Key(Qt::Key_C, Qt::ControlModifier);
    Select("Recycle Bin");
    Open("mnuNode");
    for (const char* item : {"mnuPaste", "popMnuBtnPaste", "mnuLinkNode", "ToolBtnLinkNode"})
        EXPECT_TRUE(Enabled(item)) << item;
    Select("Work\\Memo");
    Key(Qt::Key_X, Qt::ControlModifier);
    // The cut took Memo out of the tree, so there is nothing left to link to, while the clipboard
    // can still be pasted.
    EXPECT_FALSE(Enabled("ToolBtnLinkNode"));
    EXPECT_TRUE(Enabled("mnuPaste"));

    // An empty tree has nothing to act on but the clipboard.
    Tree().Clear();
    Open("mnuNode");
    Open("popMnuMainview");
    for (const char* item :
         {"mnuNewRootNode", "mnuPaste", "popMnuBtnNewRootNode", "popMnuBtnPaste"})
        EXPECT_TRUE(Enabled(item)) << item;
    for (const char* item : {"mnuNewChildNode", "mnuCut", "mnuCopy", "mnuDelete", "mnuRename",
                             "MnuEmptyRecycle", "mnuLinkNode", "mnuProperty", "ToolBtnProperty",
                             "popMnuBtnNewChildNode", "popMnuBtnRename", "popMnuBtnEmptyRecycle"})
        EXPECT_FALSE(Enabled(item)) << item;
}

TEST_F(MainEditingTest, DeleteKeysOfTheTree) {
    // Inside the recycle bin Delete deletes for good; Ctrl+Delete does so anywhere.
    Tree().Move(Node("Songs"), window_->RecycleBin(), -1);
    Select("Recycle Bin\\Songs");
    person_.Answer(Button::Yes);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Node("Recycle Bin\\Songs"), nullptr);
    Select("Work\\Plans");
    person_.Answer(Button::No);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_NE(Node("Work\\Plans"), nullptr);
    person_.Answer(Button::Yes);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Node("Work\\Plans"), nullptr);
    // One question for the node in the bin, one answered No and one answered Yes. The wording
    // differs from the question asked when a node is merely moved to the bin.
    EXPECT_EQ(person_.Texts(), QStringList(3, QStringLiteral("Are you sure to delete Node?")));
    EXPECT_EQ(Text("mnuUndo"), "&Undo(Delete Node)");

    // Delete belongs to the links list while it has the focus.
    Select("Work\\Memo");
    Links()->setFocus();
    Links()->setCurrentItem(Links()->topLevelItem(0));
    person_.Answer(Button::Yes);
    QTest::keyClick(Links(), Qt::Key_Delete);
    EXPECT_NE(Node("Work\\Memo"), nullptr);
    EXPECT_EQ(Node("Work\\Memo")->LinkCount(), 2);
    EXPECT_EQ(person_.LastText(), "Are you sure you wish to delete Relative Link item?");
    EXPECT_EQ(Text("mnuUndo"), "&Undo(Delete Relative Link record)");
    // Four answers were queued and four questions used them up, so no deletion went ahead without
    // asking.
    EXPECT_EQ(person_.UnusedAnswers(), 0);
}

// Delete on a special node deletes nothing, yet the package counts as changed, as after
// any Delete.
TEST_F(MainEditingTest, DeleteOnTheRecycleBinOrTheBookmarkOnlyMarksThePackageModified) {
    for (const char* special : {"Recycle Bin", "Bookmark"}) {
        SCOPED_TRACE(special);
        Select(special);
        // Cleared in each round, because building the tree or the round before would otherwise
        // leave the mark set and the check below would prove nothing.
        window_->ClearModified();
        const QString before = test::DescribeTree(Tree());
        Key(Qt::Key_Delete);
        EXPECT_TRUE(window_->IsModified());
        EXPECT_EQ(test::DescribeTree(Tree()), before);
        EXPECT_EQ(person_.Texts(), QStringList());
        EXPECT_FALSE(Enabled("mnuUndo"));
    }
}

TEST_F(MainEditingTest, TheLinksListPopupDeletesTheSelectedLinkAndUndoBringsItBack) {
    TlstRelativelyLink* links = Links();
    Select("Work\\Memo");
    Open("popMnulstRelativelyLink");
    EXPECT_FALSE(Enabled("popMnulstLinkDelete"));
    Action("popMnulstLinkDelete")->trigger();  // no row: nothing asked
    links->setCurrentItem(links->topLevelItem(1));
    Open("popMnulstRelativelyLink");
    EXPECT_TRUE(Enabled("popMnulstLinkDelete"));
    // An index into the node's links rather than a row of the list, which leaves out the first
    // link. It has to be read before the deletion, as do the path and the selection it depends on.
    const int position = links->SelectedDisplayPosition();
    const QString path = Node("Work\\Memo")->Links()->At(position)->FPlaceName;
    person_.Answer(Button::Yes);
    Action("popMnulstLinkDelete")->trigger();
    EXPECT_EQ(links->topLevelItemCount(), 1);
    EXPECT_NE(links->topLevelItem(0)->text(0), path);
    EXPECT_TRUE(package_.IsModified());
    Key(Qt::Key_Z, Qt::ControlModifier);
    Select("Work\\Memo");
    EXPECT_EQ(links->topLevelItemCount(), 2);
    // The link must return to its old position, not just to the end of the list.
    EXPECT_EQ(Node("Work\\Memo")->Links()->At(position)->FPlaceName, path);
}

// The property editor opens by focus: the tree's node from its first link, the links
// list's node at the selected link, never for the special nodes.
TEST_F(MainEditingTest, PropertyOpensTheEditorWhereTheFocusPoints) {
    QStringList opened;  // the caption each editor opened with
    // Takes the place of showing the dialog modally, so the test does not wait for a person. It
    // notes what the editor opened with and returns Rejected, so the openings that follow find the
    // links unchanged.
    window_->Editing().SetModalRunner([&opened](QDialog& dialog) {
        opened << dialog.findChild<QGroupBox*>("grpLink")->title() + " " +
                      dialog.findChild<QLineEdit*>("edtLinkPath")->text();
        return int(QDialog::Rejected);
    });
    TlstRelativelyLink* links = Links();
    Select("Work\\Memo");
    Key(Qt::Key_P, Qt::ControlModifier);
    Action("popMnuBtnProperty")->trigger();
    links->setFocus();
    links->setCurrentItem(links->topLevelItem(1));
    const int position = links->SelectedDisplayPosition();
    Action("mnuProperty")->trigger();
    Action("popMnulstLinkProperty")->trigger();
    links->clearSelection();
    Action("popMnulstLinkProperty")->trigger();
    const QString own = "Link NO:1 /docs/memo.txt";
    // The caption counts from 1 and positions from 0, so position 1 reads as NO:2.
    const QString chosen = QString("Link NO:%1 ").arg(position + 1) +
                           Node("Work\\Memo")->Links()->At(position)->FPlaceName;
    // In order: the shortcut and the pop-up item with the tree in focus, then the menu item and
    // the list's pop-up item with a row chosen, then the list's pop-up item with no row, which
    // falls back to the first link.
    EXPECT_EQ(opened, (QStringList{own, own, chosen, chosen, own}));

    opened.clear();
    Select("Recycle Bin");
    Open("mnuNode");
    EXPECT_FALSE(Enabled("mnuProperty"));
    EXPECT_FALSE(Enabled("ToolBtnProperty"));
    Action("popMnuBtnProperty")->trigger();
    Key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(MainEditingTest, APropertyChangeThatRegroupsTheNodeIsUndoneInPlace) {
    // Fills in the path and presses the dialog's own OK button, so the change passes through the
    // dialog's usual acceptance and result() reports how that ended.
    window_->Editing().SetModalRunner([](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("edtLinkPath")->setText("/docs/plans.txt");
        dialog.findChild<QPushButton*>("btnOK")->click();
        return dialog.result();
    });
    const QStringList before = Names(Node("Work"));
    Select("Work\\Plans");
    person_.Answer(Button::Yes);  // Plans has no link: the question of record 0
    Action("ToolBtnProperty")->trigger();
    EXPECT_EQ(Text("mnuUndo"), "&Undo(Change Property of Node)");
    const QStringList after = Names(Node("Work"));
    // Plans keeps its name, as the lookups below show, so the two lists can differ only in order:
    // having a link moves it past its sibling Memo.
    EXPECT_NE(after, before);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Names(Node("Work")), before);
    // Undo takes away the link collection itself, so the node is back to having none rather than
    // an empty one.
    EXPECT_EQ(Node("Work\\Plans")->Links(), nullptr);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Names(Node("Work")), after);
    EXPECT_EQ(Node("Work\\Plans")->FirstLink()->FPlaceName, "/docs/plans.txt");
}

TEST_F(MainEditingTest, AnotherPackageEmptiesTheJournalButKeepsTheClipboard) {
    QTemporaryDir places;
    const QString films = places.filePath(QStringLiteral("films"));
    ASSERT_TRUE(test::WritePackage(films, {QStringLiteral("Films")}));
    // Two cuts and one undo leave a step to undo and a step to redo, so the emptied journal can be
    // seen on both commands. The copy of Memo comes last and does not discard the redo.
    Select("Songs");
    Key(Qt::Key_X, Qt::ControlModifier);
    Select("Work\\Plans");
    Key(Qt::Key_X, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    Select("Work\\Memo");
    Key(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(Enabled("mnuUndo"));
    ASSERT_TRUE(Enabled("mnuRedo"));

    person_.Answer(Button::No);  // leaves the changes unsaved
    ASSERT_TRUE(Controller().Packages().Open(films));
    EXPECT_EQ(Text("mnuUndo"), "&Undo");
    EXPECT_FALSE(Enabled("mnuUndo"));
    EXPECT_EQ(Text("ToolBtnRedo"), "&Redo");
    EXPECT_FALSE(Enabled("ToolBtnRedo"));
    EXPECT_EQ(package_.Journal().Count(), 0);

    Select("Films");
    Open("mnuNode");
    EXPECT_TRUE(Enabled("mnuPaste"));
    EXPECT_FALSE(Enabled("mnuLinkNode"));  // the copied node stayed with its package
    Key(Qt::Key_V, Qt::ControlModifier);
    TNode* pasted = Node("Films\\Memo");
    ASSERT_NE(pasted, nullptr);
    // The package that Memo came from is closed by now, so the clipboard must hold the node's
    // links itself.
    EXPECT_EQ(pasted->LinkCount(), 3);
}

// A node that leaves the tree while the window shows it leaves nothing behind that still
// points at it: the links list, the last selected node and the path history forget it.
TEST_F(MainEditingTest, ANodeLeavingTheTreeIsForgottenByWhatShowedIt) {
    TlstRelativelyLink* links = Links();
    Select("Work\\Memo");
    ASSERT_EQ(links->topLevelItemCount(), 2);
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_NE(Package().Selected(), nullptr);
    EXPECT_NE(window_->LastSelectedNode(), nullptr);
    // The remembered node must belong to the tree now. A pointer that is merely not null could
    // still lead to the node that was cut.
    EXPECT_EQ(window_->LastSelectedNode()->Tree(), &Tree());
    EXPECT_FALSE(PathBox()->History().contains(QStringLiteral("Memo")));

    // Undo brings a copy back, redo cuts it again, and a new cut frees the first clip.
    Key(Qt::Key_Z, Qt::ControlModifier);
    Select("Work\\Memo");
    // Chooses a link of the copy that Undo brought back, so the list points into that very node
    // when Redo takes it out again.
    links->setCurrentItem(links->topLevelItem(1));
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Node("Work\\Memo"), nullptr);
    Select("Songs");
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(links->SelectedDisplayPosition(), -1);
    // Opening these menus and running make the window use the selection it remembers, which would
    // show if it still led to a node that is gone.
    Open("mnuFile");
    Open("popMnulstRelativelyLink");
    Action("mnuRun")->trigger();
    EXPECT_EQ(window_->Focus(), TfrmMain::FocusArea::Tree);

    // Deleted for good and undone the same way.
    Select("Work\\Plans");
    person_.Answer(Button::Yes);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Y, Qt::ControlModifier);
    // The same round for a node that has no links and was deleted rather than cut, so here it is
    // the selection that must let go of it.
    EXPECT_EQ(Node("Work\\Plans"), nullptr);
    EXPECT_NE(window_->LastSelectedNode(), nullptr);
}

}  // namespace
}  // namespace tavlo
