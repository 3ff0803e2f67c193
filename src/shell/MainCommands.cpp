/*
 * Builds a main window's menu bar, tool bar and two pop-up menus, and afterwards enables, captions
 * and connects what it built. Static tables describe the node commands. Creation turns their rows
 * into actions and stores them per command in a Places record, which Connect and Apply later read,
 * so one command reaches its menu item, pop-up items and tool button together. The File, View and
 * Help items have no such record and are made one by one. When an action triggers, its handler
 * receives the list it is meant for: the focused one for the menu and tool bar, a fixed one for
 * each pop-up.
 */
#include "shell/MainCommands.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <functional>
#include <initializer_list>
#include <vector>

#include "packages/PackageMenuHints.h"
#include "shell/Product.h"
#include "shell/ui/CommandIcon.h"

namespace tavlo {

namespace {

const QString kOpenContainingFolder = QStringLiteral("Open Containing Folder");
const QString kOpenContainingFolderHint = QStringLiteral("Open linked file's folder");
const QString kRun = QStringLiteral("&Run");
const QString kRunHint =
    QStringLiteral("Open linked resource(program ,folder,file,internet resource)");
const QString kExpand = QStringLiteral("Expand");
const QString kExpandHint = QStringLiteral("Expand node");
const QString kCollapse = QStringLiteral("Collapse");
const QString kCollapseHint = QStringLiteral("Collapse node");
constexpr int kToolButtonHeight = 24;

// Icons by the freedesktop names of what the commands do.
const QString kRunIcon = QStringLiteral("system-run");
const QString kExpandIcon = QStringLiteral("list-add");
const QString kCollapseIcon = QStringLiteral("list-remove");
const QString kFolderIcon = QStringLiteral("folder-open");

// Shared tail of the hints of Add Root Node and Add Child Node, appended when CommandTable is
// built.
const QString kAddNodeHintEnd =
    QStringLiteral("(Can drag directly files or folders to tree view or relevant list view)");

// One command of the Node menu, the tree's pop-up menu and the tool bar, in menu order.
struct CommandRow {
    // Each command has a single row here. RowOf stops at the first match, and a second row with a
    // menu or pop-up name would overwrite the action that the first one stored in Places.
    NodeCommand command;
    // Places of one group are set apart from the next group's by a separator.
    int group;
    // Besides deciding whether an item is made, a name becomes the object name of its action.
    const char* menuName;   // in the Node menu; null when not
    const char* popupName;  // in the tree's pop-up menu; null when not
    QString caption;
    QString hint;
    // Given to the menu item and the pop-up items but not to the tool button; empty when the
    // command has no key.
    QKeySequence shortcut;
    QString icon;
    // Whether it may run; null for always.
    bool CommandStates::*state;
    // In the tree's pop-up without showing there: only its key works, in the tree.
    bool hiddenInPopup = false;
};

// The order of the rows is the order of the items in both menus, so the rows of one group must
// stay together: a group that is split up would get extra separators.
const std::vector<CommandRow>& CommandTable() {
    // Built at the first call and kept from then on. That call has to come after the QString
    // constants above are initialised, because the rows copy them.
    static const std::vector<CommandRow> table{
        {NodeCommand::Run, 0, "mnuRun", "popMnuBtnRun", kRun, kRunHint, QKeySequence(Qt::Key_F9),
         kRunIcon, &CommandStates::run},
        {NodeCommand::OpenContainingFolder,
         0,
         nullptr,
         "popMnuBtnOpenParentFolder",
         kOpenContainingFolder,
         kOpenContainingFolderHint,
         {},
         kFolderIcon,
         &CommandStates::openContainingFolder},
        {NodeCommand::Undo, 1, "mnuUndo", nullptr, QStringLiteral("&Undo"),
         QStringLiteral("Undo last action"), QKeySequence(Qt::CTRL | Qt::Key_Z),
         QStringLiteral("edit-undo"), &CommandStates::undo},
        {NodeCommand::Redo, 1, "mnuRedo", nullptr, QStringLiteral("&Redo"),
         QStringLiteral("Redo last action"), QKeySequence(Qt::CTRL | Qt::Key_Y),
         QStringLiteral("edit-redo"), &CommandStates::redo},
        {NodeCommand::AddRootNode, 2, "mnuNewRootNode", "popMnuBtnNewRootNode",
         QStringLiteral("Add Root Node"), QStringLiteral("Add a root node") + kAddNodeHintEnd,
         QKeySequence(Qt::CTRL | Qt::Key_R), QStringLiteral("folder-new"),
         &CommandStates::addRootNode},
        {NodeCommand::AddChildNode, 2, "mnuNewChildNode", "popMnuBtnNewChildNode",
         QStringLiteral("Add Child Node"), QStringLiteral("Add a subnode ") + kAddNodeHintEnd,
         QKeySequence(Qt::CTRL | Qt::Key_H), QStringLiteral("document-new"),
         &CommandStates::addChildNode},
        {NodeCommand::Cut, 3, "mnuCut", "popMnuBtnCut", QStringLiteral("Cu&t"),
         QStringLiteral("Cut node"), QKeySequence(Qt::CTRL | Qt::Key_X), QStringLiteral("edit-cut"),
         &CommandStates::cut},
        {NodeCommand::Copy, 3, "mnuCopy", "popMnuBtnCopy", QStringLiteral("&Copy"),
         QStringLiteral("Copy node"), QKeySequence(Qt::CTRL | Qt::Key_C),
         QStringLiteral("edit-copy"), &CommandStates::copy},
        {NodeCommand::Paste, 3, "mnuPaste", "popMnuBtnPaste", QStringLiteral("&Paste"),
         QStringLiteral("Paste node"), QKeySequence(Qt::CTRL | Qt::Key_V),
         QStringLiteral("edit-paste"), &CommandStates::paste},
        {NodeCommand::HyperlinkAsPaste,
         3,
         "mnuLinkNode",
         nullptr,
         QStringLiteral("Hyper-link as Paste"),
         QStringLiteral("Paste as a Hyper-Link node"),
         {},
         QStringLiteral("insert-link"),
         &CommandStates::hyperlinkAsPaste},
        {NodeCommand::Delete, 4, "mnuDelete", "popMnuBtnDelete", QStringLiteral("Delete"),
         QStringLiteral("Delete node"), QKeySequence(Qt::Key_Delete), QStringLiteral("edit-delete"),
         &CommandStates::deleteNode},
        // F2 is the desktop's key for renaming.
        {NodeCommand::Rename, 4, "mnuRename", "popMnuBtnRename", QStringLiteral("R&ename"),
         QStringLiteral("Rename node"), QKeySequence(Qt::Key_F2), QStringLiteral("edit-rename"),
         &CommandStates::rename},
        {NodeCommand::EmptyRecycleBin,
         4,
         "MnuEmptyRecycle",
         "popMnuBtnEmptyRecycle",
         QStringLiteral("Empty Recycle bin"),
         QStringLiteral("Empty Recycle bin node"),
         {},
         QStringLiteral("user-trash"),
         &CommandStates::emptyRecycleBin},
        {NodeCommand::LayNode,
         4,
         "mnuLayNode",
         "popMnuBtnLayNode",
         QStringLiteral("Lay &Node"),
         QStringLiteral("Lay node"),
         QKeySequence(Qt::CTRL | Qt::Key_N),
         {},
         &CommandStates::layNode},
        {NodeCommand::MoveUp,
         4,
         nullptr,
         "popMnuBtnUp",
         QStringLiteral("Move &Up"),
         {},
         QKeySequence(Qt::CTRL | Qt::Key_U),
         {},
         nullptr,
         true},
        {NodeCommand::MoveDown,
         4,
         nullptr,
         "popMnuBtnDown",
         QStringLiteral("Move &Down"),
         {},
         QKeySequence(Qt::CTRL | Qt::Key_D),
         {},
         nullptr,
         true},
        // Only a tool button.
        {NodeCommand::Up,
         5,
         nullptr,
         nullptr,
         QStringLiteral("Up"),
         QStringLiteral("Jump to current node's parent node"),
         {},
         QStringLiteral("go-up"),
         &CommandStates::up},
        {NodeCommand::Expand,
         5,
         "mnuExpand",
         "popMnuBtnExpand",
         kExpand,
         kExpandHint,
         {},
         kExpandIcon,
         &CommandStates::expand},
        {NodeCommand::Collapse,
         5,
         "mnuCollapse",
         "popMnuBtnCollapse",
         kCollapse,
         kCollapseHint,
         {},
         kCollapseIcon,
         &CommandStates::collapse},
        // The find window itself tells an empty tree apart.
        {NodeCommand::Find, 6, "mnuFind", nullptr, QStringLiteral("&Find..."),
         QStringLiteral("Search node"), QKeySequence(Qt::CTRL | Qt::Key_F),
         QStringLiteral("edit-find"), nullptr},
        {NodeCommand::Property, 6, "mnuProperty", "popMnuBtnProperty", QStringLiteral("&Property"),
         QStringLiteral("Setting node property"), QKeySequence(Qt::CTRL | Qt::Key_P),
         QStringLiteral("document-properties"), &CommandStates::property},
    };
    return table;
}

// Finds the row by a linear search. Each command named in ToolBarTable or LinksPopupTable needs a
// row in CommandTable, even one without menu names such as Up: when the loop finds nothing, it
// runs into Q_UNREACHABLE, which is undefined behaviour in a release build.
const CommandRow& RowOf(NodeCommand command) {
    for (const CommandRow& row : CommandTable())
        if (row.command == command) return row;
    Q_UNREACHABLE();
}

// The tool bar's buttons in order; a separator where the group changes. The menu's
// shortcuts stay with the menu, so that a key never fires twice.
struct ToolButtonRow {
    NodeCommand command;
    // Numbered for the tool bar alone: HyperlinkAsPaste is in group 2 here but in group 3 of
    // CommandTable.
    int group;
    const char* name;
    QString caption;  // empty for the menu item's
};

const std::vector<ToolButtonRow>& ToolBarTable() {
    static const std::vector<ToolButtonRow> table{
        {NodeCommand::Up, 0, "ToolBtnUp", {}},
        {NodeCommand::Expand, 0, "ToolBtnExpand", {}},
        {NodeCommand::Collapse, 0, "ToolBtnCollapse", {}},
        {NodeCommand::Run, 1, "ToolBtnRun", QStringLiteral("Run")},
        {NodeCommand::Property, 2, "ToolBtnProperty", {}},
        {NodeCommand::Find, 2, "ToolBtnFind", {}},
        {NodeCommand::HyperlinkAsPaste, 2, "ToolBtnLinkNode", {}},
        {NodeCommand::Undo, 3, "ToolBtnUndo", {}},
        {NodeCommand::Redo, 3, "ToolBtnRedo", {}},
    };
    return table;
}

// The links list's pop-up: the same commands on its selected row.
struct LinksItemRow {
    NodeCommand command;
    int group;
    const char* name;
    // Separate from the state in CommandRow because a links row can allow other things than the
    // tree node: Run goes by runRow here and by run elsewhere. Unlike there, it must not be null,
    // since Apply uses it without a test.
    bool CommandStates::*state;
};

// Gives Run and Open Containing Folder, a separator, then Delete and Property. Captions, hints,
// icons and keys are not listed because they come from CommandTable.
const std::vector<LinksItemRow>& LinksPopupTable() {
    static const std::vector<LinksItemRow> table{
        {NodeCommand::Run, 0, "popMnulstRun", &CommandStates::runRow},
        {NodeCommand::OpenContainingFolder, 0, "popMnulstOpenParentFolder",
         &CommandStates::openContainingFolder},
        {NodeCommand::Delete, 1, "popMnulstLinkDelete", &CommandStates::deleteRow},
        {NodeCommand::Property, 1, "popMnulstLinkProperty", &CommandStates::rowProperty},
    };
    return table;
}

// The owner deletes the action, but owning it does not show it: the caller still has to add it to
// a menu or tool bar.
QAction* MakeAction(QObject* owner, const QString& name, const QString& caption,
                    const QString& hint, const QKeySequence& shortcut = {},
                    const QString& icon = {}) {
    auto* action = new QAction(caption, owner);
    // Some commands, such as Lay Node and Move Up, name no icon and stay without one.
    if (!icon.isEmpty()) action->setIcon(CommandIcon(icon));
    action->setObjectName(name);
    action->setStatusTip(hint);
    action->setShortcut(shortcut);
    return action;
}

// Takes everything but the object name from the row. The tool bar passes false for withShortcut:
// if both the Undo menu item and its button held Ctrl+Z in the same window, Qt would find the key
// ambiguous and trigger neither.
QAction* MakeAction(QObject* owner, const char* name, const CommandRow& row,
                    bool withShortcut = true) {
    return MakeAction(owner, QString::fromLatin1(name), row.caption, row.hint,
                      withShortcut ? row.shortcut : QKeySequence(), row.icon);
}

// Adds the action to the menu, after a separator when it starts a new group.
void AddInGroup(QWidget& holder, QAction* action, int group, int& lastGroup) {
    // A negative lastGroup means that the holder is still empty, so no separator lands at the top.
    // In the Node menu, Run sets it to 0, Undo with group 1 gets a separator before it, and Redo,
    // also 1, gets none. Each holder needs a counter of its own, starting at -1.
    if (lastGroup >= 0 && group != lastGroup) {
        // Made by hand because the holder may be a menu or a tool bar, and their common base
        // QWidget has no addSeparator. The holder owns it.
        auto* separator = new QAction(&holder);
        separator->setSeparator(true);
        holder.addAction(separator);
    }
    holder.addAction(action);
    lastGroup = group;
}

// A pop-up menu's shortcut works only while that menu is open, so it never competes
// with the main menu's item for the same key.
QAction* MakePopupAction(QMenu& menu, const char* name, const CommandRow& row) {
    QAction* action = MakeAction(&menu, name, row);
    // With this context a key works only while a widget that holds the action has the focus.
    // GiveKeysTo builds on that to let the tree answer to the hidden items.
    action->setShortcutContext(Qt::WidgetShortcut);
    return action;
}

// Menus appear in the menu bar in the order of these calls, and the menu bar owns them.
QMenu* MakeMenu(QMainWindow& window, const QString& name, const QString& caption) {
    QMenu* menu = window.menuBar()->addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

}  // namespace

// The focus function is stored, not called here; it runs each time a menu item or tool button
// triggers, so whatever it refers to must still exist then.
TMainCommands::TMainCommands(QMainWindow& window, std::function<FocusArea()> focus)
    : focus_(std::move(focus)) {
    // File, Node, View and Help get their places in the menu bar from the order of these calls.
    // Apply has to come last: it uses mnuOpenParentFolder and the items of the links pop-up
    // without testing for null.
    CreateFileMenu(window);
    CreateNodeMenus(window);
    CreateViewAndHelpMenus(window);
    CreateToolBar(window);
    CreateLinksPopup(window);
    // What an empty window may do until it says otherwise.
    Apply(CommandStatesOf({}));
}

void TMainCommands::CreateFileMenu(QMainWindow& window) {
    mnuFile = MakeMenu(window, QStringLiteral("mnuFile"), QStringLiteral("&File"));
    // Kept outside the Places of OpenContainingFolder, whose row has no menu name. Connect
    // therefore does not reach this item, and Apply enables it in a line of its own.
    mnuOpenParentFolder =
        MakeAction(mnuFile, QStringLiteral("mnuOpenParentFolder"), kOpenContainingFolder,
                   kOpenContainingFolderHint, {}, kFolderIcon);
    mnuNew = MakeAction(mnuFile, QStringLiteral("mnuNew"), QStringLiteral("&New"),
                        QStringLiteral("Create a new project"), {}, QStringLiteral("document-new"));
    // Has no hint yet; RefreshFileMenu sets one that depends on the open folder.
    mnuOpen = MakeAction(mnuFile, QStringLiteral("mnuOpen"), QStringLiteral("Open"), QString(),
                         QKeySequence(Qt::CTRL | Qt::Key_O), QStringLiteral("document-open"));
    // Starts empty; TfrmMain hands it out through ReopenMenu to be filled.
    mnuReopen = new QMenu(QStringLiteral("Reopen"), mnuFile);
    mnuReopen->setObjectName(QStringLiteral("mnuReopen"));
    mnuReopen->setIcon(CommandIcon(QStringLiteral("document-open-recent")));
    mnuSave = MakeAction(mnuFile, QStringLiteral("mnuSave"), QStringLiteral("&Save"),
                         QStringLiteral("Save current project"), QKeySequence(Qt::CTRL | Qt::Key_S),
                         QStringLiteral("document-save"));
    mnuSaveAs = MakeAction(mnuFile, QStringLiteral("mnuSaveAs"), QStringLiteral("Save As..."),
                           QString(), {}, QStringLiteral("document-save-as"));
    mnuSetPassword = MakeAction(
        mnuFile, QStringLiteral("mnuSetPassword"), QStringLiteral("Set Password"),
        QStringLiteral("Encrypt current project"), {}, QStringLiteral("dialog-password"));
    mnuOptions = MakeAction(mnuFile, QStringLiteral("mnuOptions"), QStringLiteral("&Options"),
                            QStringLiteral("Program Option Settings"), {},
                            QStringLiteral("preferences-system"));
    mnuExit = MakeAction(mnuFile, QStringLiteral("mnuExit"), QStringLiteral("E&xit"),
                         QStringLiteral("Exit program"), {}, QStringLiteral("application-exit"));

    // The actions exist already, and only this sequence decides where they show.
    mnuFile->addAction(mnuOpenParentFolder);
    mnuFile->addSeparator();
    mnuFile->addAction(mnuNew);
    mnuFile->addAction(mnuOpen);
    mnuFile->addMenu(mnuReopen);
    mnuFile->addAction(mnuSave);
    mnuFile->addAction(mnuSaveAs);
    mnuFile->addSeparator();
    // AddFileItems looks for this item to find its place, so it has to stay in the File menu
    // itself.
    mnuFile->addAction(mnuSetPassword);
    mnuFile->addSeparator();
    mnuFile->addAction(mnuOptions);
    mnuFile->addSeparator();
    mnuFile->addAction(mnuExit);
}

// Goes through CommandTable once and fills both menus side by side. A row may yield an item in
// both, in one or, like Up, in neither.
void TMainCommands::CreateNodeMenus(QMainWindow& window) {
    mnuNode_ = MakeMenu(window, QStringLiteral("mnuNode"), QStringLiteral("&Node"));
    popMnuMainview_ = new QMenu(&window);
    popMnuMainview_->setObjectName(QStringLiteral("popMnuMainview"));
    // Each menu counts its groups separately because the pop-up leaves rows out. It has no Undo or
    // Redo, so it goes from group 0 straight to group 2 with a single separator between them.
    int menuGroup = -1;
    int popupGroup = -1;
    for (const CommandRow& row : CommandTable()) {
        Places& places = At(row.command);
        if (row.menuName) {
            places.menuItem = MakeAction(mnuNode_, row.menuName, row);
            AddInGroup(*mnuNode_, places.menuItem, row.group, menuGroup);
        }
        if (row.popupName) {
            places.popupItem = MakePopupAction(*popMnuMainview_, row.popupName, row);
            // A hidden row still gets its action in Places, for Connect and GiveKeysTo, but is not
            // added to the menu and does not change popupGroup.
            if (!row.hiddenInPopup)
                AddInGroup(*popMnuMainview_, places.popupItem, row.group, popupGroup);
        }
    }
}

// These items have no row in CommandTable, so Apply does not change their enabled state and
// Connect cannot reach them.
void TMainCommands::CreateViewAndHelpMenus(QMainWindow& window) {
    QMenu* view = MakeMenu(window, QStringLiteral("mnuView"), QStringLiteral("&View"));
    mnuDisplayModel = MakeAction(view, QStringLiteral("mnuDisplayModel"),
                                 QStringLiteral("Simple model"), QStringLiteral("Interface mode"));
    view->addAction(mnuDisplayModel);

    QMenu* help = MakeMenu(window, QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    mnuTavloHelp =
        MakeAction(help, QStringLiteral("mnuTavloHelp"), kProductName + QStringLiteral(" Help"),
                   QString(), {}, QStringLiteral("help-contents"));
    mnuAbout = MakeAction(help, QStringLiteral("mnuAbout"),
                          QStringLiteral("About ") + kProductName + QStringLiteral("..."),
                          QString(), {}, QStringLiteral("help-about"));
    help->addAction(mnuTavloHelp);
    help->addAction(mnuAbout);
}

void TMainCommands::CreateToolBar(QMainWindow& window) {
    toolBar_ = window.addToolBar(QStringLiteral("Tools"));
    toolBar_->setObjectName(QStringLiteral("ToolBar"));
    toolBar_->setMovable(false);
    // With a button height of 24 the bar is 30 pixels high and its icons are 18 by 18.
    toolBar_->setFixedHeight(kToolButtonHeight + 6);
    toolBar_->setIconSize(QSize(kToolButtonHeight - 6, kToolButtonHeight - 6));
    int group = -1;
    for (const ToolButtonRow& button : ToolBarTable()) {
        const CommandRow& row = RowOf(button.command);
        // Leaves out the shortcut, which belongs to the menu item.
        QAction* action = MakeAction(toolBar_, button.name, row, false);
        if (!button.caption.isEmpty()) action->setText(button.caption);
        // Without this Qt would show the caption as the tool tip; the button for Up now explains
        // itself with "Jump to current node's parent node".
        action->setToolTip(action->statusTip());
        AddInGroup(*toolBar_, action, button.group, group);
        // ShowUndoCaptions and FirstNodeButton read this pointer without a test, so Undo, Redo and
        // Up must stay in ToolBarTable.
        At(button.command).toolButton = action;
    }
}

// Each item looks like the command's row in CommandTable but is a separate action, so it can be
// enabled and connected differently from the one in the tree's pop-up.
void TMainCommands::CreateLinksPopup(QMainWindow& window) {
    popMnulstRelativelyLink_ = new QMenu(&window);
    popMnulstRelativelyLink_->setObjectName(QStringLiteral("popMnulstRelativelyLink"));
    int group = -1;
    for (const LinksItemRow& item : LinksPopupTable()) {
        QAction* action =
            MakePopupAction(*popMnulstRelativelyLink_, item.name, RowOf(item.command));
        AddInGroup(*popMnulstRelativelyLink_, action, item.group, group);
        At(item.command).linksItem = action;
    }
}

// Connects whichever actions the command has and skips the places that are null. The handler is
// copied into each connection, and calling this twice for a command makes both handlers run.
void TMainCommands::Connect(NodeCommand command, const Handler& handler) {
    const Places& places = At(command);
    // A menu item or button belongs to no list, so the focus is asked for at the moment of the
    // trigger, not when connecting. With the links list focused, Delete from the Node menu reaches
    // the handler with the area that focus_ reports then.
    for (QAction* followsFocus : {places.menuItem, places.toolButton})
        if (followsFocus)
            QObject::connect(followsFocus, &QAction::triggered, followsFocus,
                             [this, handler] { handler(focus_()); });
    // Also covers Move Up and Move Down, whose keys work through their pop-up action although the
    // pop-up does not show it.
    if (places.popupItem)
        QObject::connect(places.popupItem, &QAction::triggered, places.popupItem,
                         [handler] { handler(FocusArea::Tree); });
    if (places.linksItem)
        QObject::connect(places.linksItem, &QAction::triggered, places.linksItem,
                         [handler] { handler(FocusArea::Links); });
}

// Lets the tree answer to Ctrl+U and Ctrl+D while it has the focus. The actions still belong to
// the pop-up menu; the tree only refers to them. A hidden row must have a popupName, or there
// would be no action to add.
void TMainCommands::GiveKeysTo(QWidget& tree) {
    for (const CommandRow& row : CommandTable())
        if (row.hiddenInPopup) tree.addAction(At(row.command).popupItem);
}

// Sets the enabled state of the node commands from one set of flags. This governs the keys too,
// since Qt does not fire the shortcut of a disabled action.
void TMainCommands::Apply(const CommandStates& states) {
    for (const CommandRow& row : CommandTable()) {
        // Find, Move Up and Move Down have no state and stay enabled, as a new QAction is.
        if (!row.state) continue;
        const Places& places = At(row.command);
        // The links item is left out on purpose, as it follows its own flag: Delete goes by
        // deleteNode in these places and by deleteRow in the links pop-up.
        for (QAction* action : {places.menuItem, places.popupItem, places.toolButton})
            if (action) action->setEnabled(states.*row.state);
    }
    for (const LinksItemRow& item : LinksPopupTable())
        At(item.command).linksItem->setEnabled(states.*item.state);
    // The same flag also drives Open Containing Folder in both pop-ups, so the three agree.
    mnuOpenParentFolder->setEnabled(states.openContainingFolder);
}

// Changes the captions only; the hints and tool tips keep the texts from CommandTable. Undo and
// Redo need both a menu item and a tool button, because neither pointer is tested.
void TMainCommands::ShowUndoCaptions(const QString& undo, const QString& redo) {
    for (QAction* item : {At(NodeCommand::Undo).menuItem, At(NodeCommand::Undo).toolButton})
        item->setText(undo);
    for (QAction* item : {At(NodeCommand::Redo).menuItem, At(NodeCommand::Redo).toolButton})
        item->setText(redo);
}

// The hints are computed from the folder passed in, so this has to be called again when that
// folder changes.
void TMainCommands::RefreshFileMenu(const QString& openFolder) {
    mnuOpen->setStatusTip(OpenMenuHint(openFolder));
    // In the File menu the submenu is represented by its menuAction, so the hint goes there.
    mnuReopen->menuAction()->setStatusTip(ReopenMenuHint(openFolder));
}

// Save is no node command, so Apply leaves it alone. It is enabled from construction until this is
// first called, and Ctrl+S follows it.
void TMainCommands::EnableSave(bool enabled) {
    mnuSave->setEnabled(enabled);
}

// Puts the items directly after Set Password, before the separator that follows it. In the menu as
// built, Set Password is at index 8, so they go in before index 9. A second call puts its items
// ahead of those from the first. The menu does not take ownership of them.
void TMainCommands::AddFileItems(const QList<QAction*>& items) {
    const QList<QAction*> present = mnuFile->actions();
    // Should Set Password ever be the last item, value() yields null instead of reading past the
    // end, and insertActions then appends.
    QAction* before = present.value(present.indexOf(mnuSetPassword) + 1);
    mnuFile->insertActions(before, items);
}

// Up is the first row of ToolBarTable; if another button takes that place, this has to change with
// it.
QAction* TMainCommands::FirstNodeButton() const {
    return places_[static_cast<int>(NodeCommand::Up)].toolButton;
}

}  // namespace tavlo
