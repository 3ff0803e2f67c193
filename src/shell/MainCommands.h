#pragma once

#include <QString>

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

    // Rebuilds the hints that name the open package and enables Open Containing Folder.
    void RefreshFileMenu(const QString& openFolder, bool hasContainingFolder);
    // Run, Expand and Collapse follow their tool buttons; an empty tree runs nothing.
    void RefreshNodeMenu(bool treeHasNodes);
    void RefreshTreePopup(bool treeHasNodes, bool hasContainingFolder);
    void RefreshLinksPopup(bool rowSelected, bool hasContainingFolder);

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
    QAction* mnuExpand;
    QAction* mnuCollapse;

    QAction* mnuDisplayModel;

    QAction* mnuTavloHelp;
    QAction* mnuAbout;

    QToolBar* toolBar;
    QAction* ToolBtnUp;
    QAction* ToolBtnExpand;
    QAction* ToolBtnCollapse;
    QAction* ToolBtnRun;

    QMenu* popMnuMainview;
    QAction* popMnuBtnRun;
    QAction* popMnuBtnOpenParentFolder;
    QAction* popMnuBtnExpand;
    QAction* popMnuBtnCollapse;

    QMenu* popMnulstRelativelyLink;
    QAction* popMnulstRun;
    QAction* popMnulstOpenParentFolder;

  private:
    void CreateFileMenu(QMainWindow& window);
    void CreateNodeMenu(QMainWindow& window);
    void CreateViewAndHelpMenus(QMainWindow& window);
    void CreateToolBar(QMainWindow& window);
    void CreatePopupMenus(QMainWindow& window);
};

}  // namespace tavlo
