#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

#include "common/Subscribers.h"
#include "editing/CommandStates.h"
#include "model/NodeRef.h"
#include "model/NodeTree.h"
#include "shell/FocusArea.h"
#include "shell/MainWindowHost.h"
#include "shell/PasswordPrompt.h"
#include "shell/WindowPlacement.h"

class QTreeView;
class QProgressBar;
class QLabel;
class QMenu;
class QSplitter;

namespace tavlo {

class NodeTreeModel;
class OpenPackage;
class PersonInterface;
class RoleIconList;
class TInterfaceMode;
class TMainCommands;
class TMainEditing;
class TMainExchange;
class TMainHistory;
class TMainFind;
class TMainLaying;
class TNodeDrawDelegate;
class TPathBox;
class TQvBannerPicture;
class TQvTrayIcon;
class TRightPane;
class TWinSysSingleInstance;
class TlstRelativelyLink;
class TtreeMian;
struct LinkRecord;

// The main window shows the open package, which the program owns: its tree on the left
// with the path box above it, and on the right what the selected node carries. Closing it hides the
// program in the notification area unless an exit was requested or the desktop has no notification
// area.
class TfrmMain : public QMainWindow, public MainWindowHost {
    Q_OBJECT
  public:
    using FocusArea = tavlo::FocusArea;

    using RunNodeCallback = std::function<void(TNode* node)>;
    // Runs the further link at displayPosition of the node's list.
    using RunLinkCallback = std::function<void(TNode* node, int displayPosition)>;
    using FolderCheck = std::function<bool(const QString& linkPath)>;
    using FolderOpener = std::function<void(const QString& linkPath)>;

    // person: who is told and asked what the window itself tells and asks.
    TfrmMain(OpenPackage& package, PersonInterface& person, QWidget* parent = nullptr);
    ~TfrmMain() override;

    OpenPackage& Package() { return package_; }
    TNodeTree& Tree() { return tree_; }
    // The progress bar of the status bar, which the person at the desktop moves.
    QProgressBar* ProgressBar() const { return progress_; }
    // The Reopen submenu, filled by whoever keeps the recently opened packages.
    QMenu* ReopenMenu() const;

    // The package's recycle bin and bookmark nodes (null when there are none).
    TNode* RecycleBin() const;
    TNode* Bookmark() const;
    // Forgets what it shows of the package about to go: the empty-tree state and no path
    // history. The node clipboard stays.
    void ResetMainWindow();
    // No last selected node, an empty right pane and an empty path box.
    void ShowEmptyTree() override;
    // The paths the path box offers, as a package just loaded keeps them.
    void FillPathHistory(const QStringList& paths);
    // The tree gets the focus and shows its selected node, else its first one (a package
    // just opened has nothing selected).
    void FocusTreeAndShowSelected();
    // The editing commands and the node clipboard.
    TMainEditing& Editing() const { return *editing_; }
    // The Lay window, moving nodes by key and dragging them within the tree.
    TMainLaying& Laying() const { return *laying_; }
    // Back, Next and the drop-down of run links.
    TMainHistory& History() const { return *history_; }
    // The Find command and the find window.
    TMainFind& Find() const { return *find_; }
    // The Export and Import commands and their wizard.
    TMainExchange& Exchange() const { return *exchange_; }

    bool SelectNode(TNode* node) override;
    bool SelectNodeAndLink(TNode* node, int displayPosition) override;
    void ShowNode(TNode* node) override;
    TNode* LastSelectedNode() const override;

    void SetModified();
    void ClearModified();
    bool IsModified() const;

    FocusArea Focus() const;
    // Enables the commands as the tree, its selection, the clipboard and the journal
    // allow now.
    void RefreshCommandStates() override;
    // The path of the link the focused list shows as selected: the selected node's own
    // link in the tree, the selected row's in the links list; empty otherwise.
    QString FocusedLinkPath() const { return LinkPathIn(Focus()); }

    // What Run does for a node's own link, and for a further link of the links list.
    void SetRunNode(RunNodeCallback run) { runNode_ = std::move(run); }
    void SetRunLink(RunLinkCallback run) { runLink_ = std::move(run); }
    // Whether a link path has a containing folder to open, and opening it.
    void SetContainingFolderCheck(FolderCheck check) { hasContainingFolder_ = std::move(check); }
    void SetOpenContainingFolder(FolderOpener open) { openContainingFolder_ = std::move(open); }

    // Takes over the guard that keeps this instance the only one: a later start shows
    // this window (asking for the password first where the package has one).
    void AdoptSingleInstance(std::unique_ptr<TWinSysSingleInstance> guard);
    // How the password is asked for before the hidden window shows again.
    void SetPasswordAsker(PasswordAsker ask) { passwordCheck_.SetAsker(std::move(ask)); }
    // Whether the notification area holds the program's icon, asked each time the window
    // closes: only then may closing hide the window. Tests pass their own.
    void SetTrayCheck(std::function<bool()> iconShown) { trayIconShown_ = std::move(iconShown); }
    // Asked when the window may really close (an exit): false keeps the program running.
    void SetCloseCheck(std::function<bool()> mayClose) { mayClose_ = std::move(mayClose); }
    // Clicks on the notification-area icon and later starts show the window from now on.
    void SetStartupComplete();

    // Brings the window back; with verify, a hidden window first asks for the password of
    // a package that has one and stays hidden unless it is entered.
    void ShowMainWindow(bool verify);
    // The person really wants to quit: closing now ends the program.
    void RequestExit();
    bool ExitRequested() const { return exitRequested_; }

    // Shows the window where the file says it last was (the default placement when the
    // file is missing, damaged or off every screen) and writes it there when the window
    // closes for good. Call it before the window is first shown.
    void KeepPlacementIn(const QString& file);
    // Where the window is and how it is laid out now.
    WindowPlacement Placement() const;
    void ApplyPlacement(const WindowPlacement& placement);

    // "Tavlo 1.2-[<current data package folder>]", or "Tavlo 1.2 - New package" without one.
    void UpdateCaption();
    // The text of the hint panel of the status bar.
    QString Hint() const;
    void SetHint(const QString& text);

  signals:
    // The window has closed for good: the program ends.
    void Closed();
    // File commands that others carry out.
    void NewRequested();
    void OpenRequested();
    void SaveRequested();
    void SaveAsRequested();
    void SetPasswordRequested();
    void OptionsRequested();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TlstRelativelyLink* LinksList() const;
    QString LinkPathIn(FocusArea area) const;
    QWidget* CreateLeftPane();
    void CreateStatusBar();
    void ConnectCommands();
    void PackagePathChanged();
    bool HideToNotificationArea();
    void SaveFinalPlacement();

    void TreeSelectionChanged(const QModelIndex& current);
    void LinkRowChanged();
    void FocusChanged(QWidget* old, QWidget* now);
    CommandFacts CommandFactsNow() const;
    // Up, Expand, Collapse and Run follow the node the window shows (none for an empty
    // tree or a package going), Run also the row of its links once one is shown.
    void ShowCommandsOf(TNode* node);
    void ShowCommandsOfRow();
    // Asked when a menu that offers Open Containing Folder opens: it looks at the disk.
    void LookForContainingFolder(FocusArea area);
    void PathEntered(const QString& text);
    // The path box names the node shown, also after it was renamed.
    void ShowPathOf(const TNode* node);
    // The name typed in place: false when refused, so that the node keeps its name.
    bool NameEdited(TNode* node, const QString& typed);

    void RunIn(FocusArea area);
    void RunSelectedNode();
    void RunSelectedRow();
    void ExpandSelected();
    void CollapseSelected();
    void OpenContainingFolder(FocusArea area);

    OpenPackage& package_;
    PersonInterface& person_;
    TNodeTree& tree_;
    std::unique_ptr<RoleIconList> icons_;
    NodeTreeModel* model_;
    QTreeView* treeMain_;
    std::unique_ptr<TtreeMian> treeMian_;
    TNodeDrawDelegate* delegate_;
    TQvBannerPicture* imgLeftviewTop_ = nullptr;
    TPathBox* cboPath_ = nullptr;
    TRightPane* panRightview_;
    QSplitter* splitter_;
    std::unique_ptr<TMainCommands> commands_;
    std::unique_ptr<TMainEditing> editing_;
    std::unique_ptr<TMainLaying> laying_;
    std::unique_ptr<TMainHistory> history_;
    std::unique_ptr<TMainFind> find_;
    std::unique_ptr<TMainExchange> exchange_;
    std::unique_ptr<TInterfaceMode> displayMode_;
    QProgressBar* progress_;
    QLabel* hint_;
    TQvTrayIcon* trayIcon_;
    std::unique_ptr<TWinSysSingleInstance> singleInstance_;
    PackagePasswordCheck passwordCheck_;
    std::function<bool()> trayIconShown_;
    RunNodeCallback runNode_;
    RunLinkCallback runLink_;
    FolderCheck hasContainingFolder_;
    FolderOpener openContainingFolder_;
    NodeRef lastSelected_;
    NodeRef commandsNode_;
    RunSource runSource_ = RunSource::Node;
    bool containingFolderFound_ = false;
    std::function<bool()> mayClose_;
    QString placementFile_;
    // The right pane's share of the width once the person has moved the splitter; 0 for half.
    int rightPanePermille_ = 0;
    bool startupComplete_ = false;
    bool exitRequested_ = false;
    bool firstSelection_ = true;
    Subscription folderHeard_;
    Subscription saveOfferedHeard_;
};

}  // namespace tavlo
