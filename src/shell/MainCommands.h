#pragma once

#include <QString>

#include "editing/CommandStates.h"

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace tavlo {

// The commands of the main window: its menus, tool bar and pop-up menus, each item with
// its caption, shortcut and hint, and the rules that enable items when a menu opens.
// What the items do is connected by the window.
class TMainCommands {
  public:
    // Adds the menus and the tool bar to the window.
    explicit TMainCommands(QMainWindow& window);

    // Rebuilds the hints that name the open package.
    void RefreshFileMenu(const QString& openFolder);
    // Enables every item, tool button and pop-up item as the states say.
    void Apply(const CommandStates& states);
    // The captions the undo journal gives its two commands, on the menu items and the
    // tool buttons alike.
    void ShowUndoCaptions(const QString& undo, const QString& redo);

    QMenu* mnuFile;
    QAction* mnuOpenParentFolder;
    QAction* mnuNew;
    QAction* mnuOpen;
    QMenu* mnuReopen;
    QAction* mnuSave;
    QAction* mnuSaveAs;
    QAction* mnuSetPassword;
    QAction* mnuOptions;
    QAction* mnuExit;

    QMenu* mnuNode;
    QAction* mnuRun;
    QAction* mnuUndo;
    QAction* mnuRedo;
    QAction* mnuNewRootNode;
    QAction* mnuNewChildNode;
    QAction* mnuCut;
    QAction* mnuCopy;
    QAction* mnuPaste;
    QAction* mnuLinkNode;
    QAction* mnuDelete;
    QAction* mnuRename;
    QAction* MnuEmptyRecycle;
    QAction* mnuLayNode;
    QAction* mnuExpand;
    QAction* mnuCollapse;
    QAction* mnuProperty;

    QAction* mnuDisplayModel;

    QAction* mnuTavloHelp;
    QAction* mnuAbout;

    QToolBar* toolBar;
    QAction* ToolBtnUp;
    QAction* ToolBtnExpand;
    QAction* ToolBtnCollapse;
    QAction* ToolBtnRun;
    QAction* ToolBtnProperty;
    QAction* ToolBtnLinkNode;
    QAction* ToolBtnUndo;
    QAction* ToolBtnRedo;

    QMenu* popMnuMainview;
    QAction* popMnuBtnRun;
    QAction* popMnuBtnOpenParentFolder;
    QAction* popMnuBtnNewRootNode;
    QAction* popMnuBtnNewChildNode;
    QAction* popMnuBtnCut;
    QAction* popMnuBtnCopy;
    QAction* popMnuBtnPaste;
    QAction* popMnuBtnDelete;
    QAction* popMnuBtnRename;
    QAction* popMnuBtnEmptyRecycle;
    QAction* popMnuBtnLayNode;
    // Hidden items, reachable by their keys while the tree has the focus.
    QAction* popMnuBtnUp;
    QAction* popMnuBtnDown;
    QAction* popMnuBtnExpand;
    QAction* popMnuBtnCollapse;
    QAction* popMnuBtnProperty;

    QMenu* popMnulstRelativelyLink;
    QAction* popMnulstRun;
    QAction* popMnulstOpenParentFolder;
    QAction* popMnulstLinkDelete;
    QAction* popMnulstLinkProperty;

  private:
    void CreateFileMenu(QMainWindow& window);
    void CreateNodeMenu(QMainWindow& window);
    void CreateViewAndHelpMenus(QMainWindow& window);
    void CreateToolBar(QMainWindow& window);
    void CreatePopupMenus(QMainWindow& window);
};

}  // namespace tavlo
