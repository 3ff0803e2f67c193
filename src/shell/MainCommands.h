#pragma once

#include <QString>
#include <array>
#include <functional>

#include "editing/CommandStates.h"
#include "shell/FocusArea.h"

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class QWidget;

namespace tavlo {

// The commands that the Node menu, the tree's pop-up menu, the tool bar and the links
// list's pop-up menu share. One table makes every place a command shows in, so that its
// caption, shortcut, hint, icon and state cannot differ between them.
enum class NodeCommand {
    Run,
    OpenContainingFolder,
    Undo,
    Redo,
    AddRootNode,
    AddChildNode,
    Cut,
    Copy,
    Paste,
    HyperlinkAsPaste,
    Delete,
    Rename,
    EmptyRecycleBin,
    LayNode,
    MoveUp,
    MoveDown,
    Up,
    Expand,
    Collapse,
    Find,
    Property,
};
constexpr int kNodeCommandCount = static_cast<int>(NodeCommand::Property) + 1;

// The commands of the main window: its menus, tool bar and pop-up menus, each item with
// its caption, shortcut and hint. What the items do is connected by whoever carries the
// command out; whether they may run comes from CommandStatesOf.
class TMainCommands {
  public:
    // Carries out a command on the list it is meant for.
    using Handler = std::function<void(FocusArea)>;

    // Adds the menus and the tool bar to the window; focus tells which list has the
    // focus when a main menu item or a tool button is used.
    TMainCommands(QMainWindow& window, std::function<FocusArea()> focus);

    // What the command does from every place it shows in.
    void Connect(NodeCommand command, const Handler& handler);
    // Gives the tree the keys of its pop-up menu's hidden items (moving a node by key).
    void GiveKeysTo(QWidget& tree);
    // Enables every item, tool button and pop-up item as the states say.
    void Apply(const CommandStates& states);
    // The captions the undo journal gives its two commands, on the menu items and the
    // tool buttons alike.
    void ShowUndoCaptions(const QString& undo, const QString& redo);
    // Rebuilds the hints that name the open package.
    void RefreshFileMenu(const QString& openFolder);
    void EnableSave(bool enabled);
    // Adds items to the File menu right after Set Password, in the group Options closes.
    void AddFileItems(const QList<QAction*>& items);
    // The tool bar, for buttons of its own in front of Up.
    QToolBar& ToolBar() const { return *toolBar_; }
    QAction* FirstNodeButton() const;

    QMenu* FileMenu() const { return mnuFile; }
    QMenu* NodeMenu() const { return mnuNode_; }
    QMenu* TreePopup() const { return popMnuMainview_; }
    QMenu* LinksPopup() const { return popMnulstRelativelyLink_; }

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
    QAction* mnuDisplayModel;
    QAction* mnuTavloHelp;
    QAction* mnuAbout;

  private:
    // Where one command shows; null where it does not.
    struct Places {
        QAction* menuItem = nullptr;
        QAction* popupItem = nullptr;
        QAction* toolButton = nullptr;
        QAction* linksItem = nullptr;
    };

    void CreateFileMenu(QMainWindow& window);
    void CreateNodeMenus(QMainWindow& window);
    void CreateViewAndHelpMenus(QMainWindow& window);
    void CreateToolBar(QMainWindow& window);
    void CreateLinksPopup(QMainWindow& window);
    Places& At(NodeCommand command) { return places_[static_cast<int>(command)]; }

    std::function<FocusArea()> focus_;
    QMenu* mnuNode_ = nullptr;
    QMenu* popMnuMainview_ = nullptr;
    QMenu* popMnulstRelativelyLink_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    std::array<Places, kNodeCommandCount> places_{};
};

}  // namespace tavlo
