#include "shell/MainCommands.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <initializer_list>
#include <utility>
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

// A command that the Node menu and the tree's pop-up (or the tool bar) both offer.
struct CommandText {
    QString caption;
    QString hint;
    QKeySequence shortcut;
    QString icon;
};

const QString kAddNodeHintEnd =
    QStringLiteral("(Can drag directly files or folders to tree view or relevant list view)");
const CommandText kUndo{QStringLiteral("&Undo"), QStringLiteral("Undo last action"),
                        QKeySequence(Qt::CTRL | Qt::Key_Z), QStringLiteral("edit-undo")};
const CommandText kRedo{QStringLiteral("&Redo"), QStringLiteral("Redo last action"),
                        QKeySequence(Qt::CTRL | Qt::Key_Y), QStringLiteral("edit-redo")};
const CommandText kNewRootNode{QStringLiteral("Add Root Node"),
                               QStringLiteral("Add a root node") + kAddNodeHintEnd,
                               QKeySequence(Qt::CTRL | Qt::Key_R), QStringLiteral("folder-new")};
const CommandText kNewChildNode{QStringLiteral("Add Child Node"),
                                QStringLiteral("Add a subnode ") + kAddNodeHintEnd,
                                QKeySequence(Qt::CTRL | Qt::Key_H), QStringLiteral("document-new")};
const CommandText kCut{QStringLiteral("Cu&t"), QStringLiteral("Cut node"),
                       QKeySequence(Qt::CTRL | Qt::Key_X), QStringLiteral("edit-cut")};
const CommandText kCopy{QStringLiteral("&Copy"), QStringLiteral("Copy node"),
                        QKeySequence(Qt::CTRL | Qt::Key_C), QStringLiteral("edit-copy")};
const CommandText kPaste{QStringLiteral("&Paste"), QStringLiteral("Paste node"),
                         QKeySequence(Qt::CTRL | Qt::Key_V), QStringLiteral("edit-paste")};
const CommandText kLinkNode{QStringLiteral("Hyper-link as Paste"),
                            QStringLiteral("Paste as a Hyper-Link node"),
                            {},
                            QStringLiteral("insert-link")};
const CommandText kDelete{QStringLiteral("Delete"), QStringLiteral("Delete node"),
                          QKeySequence(Qt::Key_Delete), QStringLiteral("edit-delete")};
// F2 is the desktop's key for renaming.
const CommandText kRename{QStringLiteral("R&ename"), QStringLiteral("Rename node"),
                          QKeySequence(Qt::Key_F2), QStringLiteral("edit-rename")};
const CommandText kProperty{QStringLiteral("&Property"), QStringLiteral("Setting node property"),
                            QKeySequence(Qt::CTRL | Qt::Key_P),
                            QStringLiteral("document-properties")};
const CommandText kEmptyRecycle{QStringLiteral("Empty Recycle bin"),
                                QStringLiteral("Empty Recycle bin node"),
                                {},
                                QStringLiteral("user-trash")};

const CommandText kLayNode{QStringLiteral("Lay &Node"),
                           QStringLiteral("Lay node"),
                           QKeySequence(Qt::CTRL | Qt::Key_N),
                           {}};

QAction* MakeAction(QObject* owner, const QString& name, const QString& caption,
                    const QString& hint, const QKeySequence& shortcut = {},
                    const QString& icon = {}) {
    auto* action = new QAction(caption, owner);
    if (!icon.isEmpty()) action->setIcon(CommandIcon(icon));
    action->setObjectName(name);
    action->setStatusTip(hint);
    action->setShortcut(shortcut);
    return action;
}

QAction* MakeAction(QObject* owner, const QString& name, const CommandText& text) {
    return MakeAction(owner, name, text.caption, text.hint, text.shortcut, text.icon);
}

QAction* MakeMenuAction(QMenu* menu, const QString& name, const CommandText& text) {
    QAction* action = MakeAction(menu, name, text);
    menu->addAction(action);
    return action;
}

// A pop-up menu's shortcut works only while that menu is open, so it never competes
// with the main menu's item for the same key.
QAction* MakePopupAction(QMenu* menu, const QString& name, const QString& caption,
                         const QString& hint, const QKeySequence& shortcut = {},
                         const QString& icon = {}) {
    QAction* action = MakeAction(menu, name, caption, hint, shortcut, icon);
    action->setShortcutContext(Qt::WidgetShortcut);
    menu->addAction(action);
    return action;
}

QAction* MakePopupAction(QMenu* menu, const QString& name, const CommandText& text) {
    return MakePopupAction(menu, name, text.caption, text.hint, text.shortcut, text.icon);
}

QMenu* MakeMenu(QMainWindow& window, const QString& name, const QString& caption) {
    QMenu* menu = window.menuBar()->addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

}  // namespace

TMainCommands::TMainCommands(QMainWindow& window) {
    CreateFileMenu(window);
    CreateNodeMenu(window);
    CreateViewAndHelpMenus(window);
    CreateToolBar(window);
    CreatePopupMenus(window);
    // What an empty window may do until it says otherwise.
    Apply(CommandStatesOf({}));
}

void TMainCommands::CreateFileMenu(QMainWindow& window) {
    mnuFile = MakeMenu(window, QStringLiteral("mnuFile"), QStringLiteral("&File"));
    mnuOpenParentFolder =
        MakeAction(mnuFile, QStringLiteral("mnuOpenParentFolder"), kOpenContainingFolder,
                   kOpenContainingFolderHint, {}, kFolderIcon);
    mnuNew = MakeAction(mnuFile, QStringLiteral("mnuNew"), QStringLiteral("&New"),
                        QStringLiteral("Create a new project"), {}, QStringLiteral("document-new"));
    mnuOpen = MakeAction(mnuFile, QStringLiteral("mnuOpen"), QStringLiteral("Open"), QString(),
                         QKeySequence(Qt::CTRL | Qt::Key_O), QStringLiteral("document-open"));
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

    mnuFile->addAction(mnuOpenParentFolder);
    mnuFile->addSeparator();
    mnuFile->addAction(mnuNew);
    mnuFile->addAction(mnuOpen);
    mnuFile->addMenu(mnuReopen);
    mnuFile->addAction(mnuSave);
    mnuFile->addAction(mnuSaveAs);
    mnuFile->addSeparator();
    mnuFile->addAction(mnuSetPassword);
    mnuFile->addSeparator();
    mnuFile->addAction(mnuOptions);
    mnuFile->addSeparator();
    mnuFile->addAction(mnuExit);
}

void TMainCommands::CreateNodeMenu(QMainWindow& window) {
    mnuNode = MakeMenu(window, QStringLiteral("mnuNode"), QStringLiteral("&Node"));
    mnuRun = MakeAction(mnuNode, QStringLiteral("mnuRun"), kRun, kRunHint, QKeySequence(Qt::Key_F9),
                        kRunIcon);
    mnuNode->addAction(mnuRun);
    mnuNode->addSeparator();
    mnuUndo = MakeMenuAction(mnuNode, QStringLiteral("mnuUndo"), kUndo);
    mnuRedo = MakeMenuAction(mnuNode, QStringLiteral("mnuRedo"), kRedo);
    mnuNode->addSeparator();
    mnuNewRootNode = MakeMenuAction(mnuNode, QStringLiteral("mnuNewRootNode"), kNewRootNode);
    mnuNewChildNode = MakeMenuAction(mnuNode, QStringLiteral("mnuNewChildNode"), kNewChildNode);
    mnuNode->addSeparator();
    mnuCut = MakeMenuAction(mnuNode, QStringLiteral("mnuCut"), kCut);
    mnuCopy = MakeMenuAction(mnuNode, QStringLiteral("mnuCopy"), kCopy);
    mnuPaste = MakeMenuAction(mnuNode, QStringLiteral("mnuPaste"), kPaste);
    mnuLinkNode = MakeMenuAction(mnuNode, QStringLiteral("mnuLinkNode"), kLinkNode);
    mnuNode->addSeparator();
    mnuDelete = MakeMenuAction(mnuNode, QStringLiteral("mnuDelete"), kDelete);
    mnuRename = MakeMenuAction(mnuNode, QStringLiteral("mnuRename"), kRename);
    MnuEmptyRecycle = MakeMenuAction(mnuNode, QStringLiteral("MnuEmptyRecycle"), kEmptyRecycle);
    mnuLayNode = MakeMenuAction(mnuNode, QStringLiteral("mnuLayNode"), kLayNode);
    mnuNode->addSeparator();
    mnuExpand =
        MakeAction(mnuNode, QStringLiteral("mnuExpand"), kExpand, kExpandHint, {}, kExpandIcon);
    mnuCollapse = MakeAction(mnuNode, QStringLiteral("mnuCollapse"), kCollapse, kCollapseHint, {},
                             kCollapseIcon);
    mnuNode->addAction(mnuExpand);
    mnuNode->addAction(mnuCollapse);
    mnuNode->addSeparator();
    mnuProperty = MakeMenuAction(mnuNode, QStringLiteral("mnuProperty"), kProperty);
}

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
    toolBar = window.addToolBar(QStringLiteral("Tools"));
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    toolBar->setMovable(false);
    toolBar->setFixedHeight(kToolButtonHeight + 6);
    toolBar->setIconSize(QSize(kToolButtonHeight - 6, kToolButtonHeight - 6));
    ToolBtnUp = MakeAction(toolBar, QStringLiteral("ToolBtnUp"), QStringLiteral("Up"),
                           QStringLiteral("Jump to current node's parent node"), {},
                           QStringLiteral("go-up"));
    ToolBtnExpand =
        MakeAction(toolBar, QStringLiteral("ToolBtnExpand"), kExpand, kExpandHint, {}, kExpandIcon);
    ToolBtnCollapse = MakeAction(toolBar, QStringLiteral("ToolBtnCollapse"), kCollapse,
                                 kCollapseHint, {}, kCollapseIcon);
    ToolBtnRun = MakeAction(toolBar, QStringLiteral("ToolBtnRun"), QStringLiteral("Run"), kRunHint,
                            {}, kRunIcon);
    // The menu's shortcuts stay with the menu, so that a key never fires twice.
    ToolBtnProperty = MakeAction(toolBar, QStringLiteral("ToolBtnProperty"), kProperty.caption,
                                 kProperty.hint, {}, kProperty.icon);
    ToolBtnLinkNode = MakeAction(toolBar, QStringLiteral("ToolBtnLinkNode"), kLinkNode);
    ToolBtnUndo = MakeAction(toolBar, QStringLiteral("ToolBtnUndo"), kUndo.caption, kUndo.hint, {},
                             kUndo.icon);
    ToolBtnRedo = MakeAction(toolBar, QStringLiteral("ToolBtnRedo"), kRedo.caption, kRedo.hint, {},
                             kRedo.icon);
    for (QAction* button : {ToolBtnUp, ToolBtnExpand, ToolBtnCollapse, ToolBtnRun, ToolBtnProperty,
                            ToolBtnLinkNode, ToolBtnUndo, ToolBtnRedo})
        button->setToolTip(button->statusTip());
    toolBar->addAction(ToolBtnUp);
    toolBar->addAction(ToolBtnExpand);
    toolBar->addAction(ToolBtnCollapse);
    toolBar->addSeparator();
    toolBar->addAction(ToolBtnRun);
    toolBar->addSeparator();
    toolBar->addAction(ToolBtnProperty);
    toolBar->addAction(ToolBtnLinkNode);
    toolBar->addSeparator();
    toolBar->addAction(ToolBtnUndo);
    toolBar->addAction(ToolBtnRedo);
}

void TMainCommands::CreatePopupMenus(QMainWindow& window) {
    popMnuMainview = new QMenu(&window);
    popMnuMainview->setObjectName(QStringLiteral("popMnuMainview"));
    popMnuBtnRun = MakePopupAction(popMnuMainview, QStringLiteral("popMnuBtnRun"), kRun, kRunHint,
                                   QKeySequence(Qt::Key_F9), kRunIcon);
    popMnuBtnOpenParentFolder =
        MakePopupAction(popMnuMainview, QStringLiteral("popMnuBtnOpenParentFolder"),
                        kOpenContainingFolder, kOpenContainingFolderHint, {}, kFolderIcon);
    popMnuMainview->addSeparator();
    popMnuBtnNewRootNode =
        MakePopupAction(popMnuMainview, QStringLiteral("popMnuBtnNewRootNode"), kNewRootNode);
    popMnuBtnNewChildNode =
        MakePopupAction(popMnuMainview, QStringLiteral("popMnuBtnNewChildNode"), kNewChildNode);
    popMnuMainview->addSeparator();
    popMnuBtnCut = MakePopupAction(popMnuMainview, QStringLiteral("popMnuBtnCut"), kCut);
    popMnuBtnCopy = MakePopupAction(popMnuMainview, QStringLiteral("popMnuBtnCopy"), kCopy);
    popMnuBtnPaste = MakePopupAction(popMnuMainview, QStringLiteral("popMnuBtnPaste"), kPaste);
    popMnuMainview->addSeparator();
    popMnuBtnDelete = MakePopupAction(popMnuMainview, QStringLiteral("popMnuBtnDelete"), kDelete);
    popMnuBtnRename = MakePopupAction(popMnuMainview, QStringLiteral("popMnuBtnRename"), kRename);
    popMnuBtnEmptyRecycle =
        MakePopupAction(popMnuMainview, QStringLiteral("popMnuBtnEmptyRecycle"), kEmptyRecycle);
    popMnuBtnLayNode =
        MakePopupAction(popMnuMainview, QStringLiteral("popMnuBtnLayNode"), kLayNode);
    // Not shown in the menu: whoever shows the tree gives them its keys.
    popMnuBtnUp = MakeAction(popMnuMainview, QStringLiteral("popMnuBtnUp"),
                             QStringLiteral("Move &Up"), {}, QKeySequence(Qt::CTRL | Qt::Key_U));
    popMnuBtnDown =
        MakeAction(popMnuMainview, QStringLiteral("popMnuBtnDown"), QStringLiteral("Move &Down"),
                   {}, QKeySequence(Qt::CTRL | Qt::Key_D));
    for (QAction* item : {popMnuBtnUp, popMnuBtnDown}) item->setShortcutContext(Qt::WidgetShortcut);
    popMnuMainview->addSeparator();
    popMnuBtnExpand = MakePopupAction(popMnuMainview, QStringLiteral("popMnuBtnExpand"), kExpand,
                                      kExpandHint, {}, kExpandIcon);
    popMnuBtnCollapse = MakePopupAction(popMnuMainview, QStringLiteral("popMnuBtnCollapse"),
                                        kCollapse, kCollapseHint, {}, kCollapseIcon);
    popMnuMainview->addSeparator();
    popMnuBtnProperty =
        MakePopupAction(popMnuMainview, QStringLiteral("popMnuBtnProperty"), kProperty);

    popMnulstRelativelyLink = new QMenu(&window);
    popMnulstRelativelyLink->setObjectName(QStringLiteral("popMnulstRelativelyLink"));
    popMnulstRun = MakePopupAction(popMnulstRelativelyLink, QStringLiteral("popMnulstRun"), kRun,
                                   kRunHint, QKeySequence(Qt::Key_F9), kRunIcon);
    popMnulstOpenParentFolder =
        MakePopupAction(popMnulstRelativelyLink, QStringLiteral("popMnulstOpenParentFolder"),
                        kOpenContainingFolder, kOpenContainingFolderHint, {}, kFolderIcon);
    popMnulstRelativelyLink->addSeparator();
    popMnulstLinkDelete =
        MakePopupAction(popMnulstRelativelyLink, QStringLiteral("popMnulstLinkDelete"), kDelete);
    popMnulstLinkProperty = MakePopupAction(popMnulstRelativelyLink,
                                            QStringLiteral("popMnulstLinkProperty"), kProperty);
}

void TMainCommands::RefreshFileMenu(const QString& openFolder) {
    mnuOpen->setStatusTip(OpenMenuHint(openFolder));
    mnuReopen->menuAction()->setStatusTip(ReopenMenuHint(openFolder));
}

void TMainCommands::Apply(const CommandStates& s) {
    const std::pair<std::vector<QAction*>, bool> items[] = {
        {{ToolBtnUp}, s.up},
        {{mnuExpand, ToolBtnExpand, popMnuBtnExpand}, s.expand},
        {{mnuCollapse, ToolBtnCollapse, popMnuBtnCollapse}, s.collapse},
        {{mnuRun, ToolBtnRun, popMnuBtnRun}, s.run},
        {{mnuOpenParentFolder, popMnuBtnOpenParentFolder, popMnulstOpenParentFolder},
         s.openContainingFolder},
        {{mnuUndo, ToolBtnUndo}, s.undo},
        {{mnuRedo, ToolBtnRedo}, s.redo},
        {{mnuNewRootNode, popMnuBtnNewRootNode}, s.addRootNode},
        {{mnuNewChildNode, popMnuBtnNewChildNode}, s.addChildNode},
        {{mnuCut, popMnuBtnCut}, s.cut},
        {{mnuCopy, popMnuBtnCopy}, s.copy},
        {{mnuPaste, popMnuBtnPaste}, s.paste},
        {{mnuLinkNode, ToolBtnLinkNode}, s.hyperlinkAsPaste},
        {{mnuDelete, popMnuBtnDelete}, s.deleteNode},
        {{mnuRename, popMnuBtnRename}, s.rename},
        {{MnuEmptyRecycle, popMnuBtnEmptyRecycle}, s.emptyRecycleBin},
        {{mnuLayNode, popMnuBtnLayNode}, s.layNode},
        {{mnuProperty, ToolBtnProperty, popMnuBtnProperty}, s.property},
        {{popMnulstRun}, s.runRow},
        {{popMnulstLinkDelete}, s.deleteRow},
        {{popMnulstLinkProperty}, s.rowProperty},
    };
    for (const auto& [actions, enabled] : items)
        for (QAction* action : actions) action->setEnabled(enabled);
}

void TMainCommands::ShowUndoCaptions(const QString& undo, const QString& redo) {
    for (QAction* item : {mnuUndo, ToolBtnUndo}) item->setText(undo);
    for (QAction* item : {mnuRedo, ToolBtnRedo}) item->setText(redo);
}

}  // namespace tavlo
