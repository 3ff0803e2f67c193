#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

#include "model/NodeTree.h"
#include "shell/PasswordPrompt.h"

class QTreeView;
class QProgressBar;
class QLabel;
class QAction;

namespace tavlo {

class NodeTreeModel;
class RoleIconList;
class TQvTrayIcon;
class TWinSysSingleInstance;

// The main window: the open package's outline, read-only for now, with the status bar,
// the Help menu and the notification-area icon. Closing it hides the program in the
// notification area unless an exit was requested or the desktop has no notification area.
class TfrmMain : public QMainWindow {
    Q_OBJECT
  public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    TNodeTree& Tree() { return tree_; }
    QProgressBar* ProgressBar() const { return progress_; }
    QTreeView* TreeView() const { return treeMain_; }
    // Loads the package into the tree and sorts it, as start-up does.
    bool LoadPackage(const QString& folder);

    // Takes over the guard that keeps this instance the only one: a later start shows
    // this window (asking for the password first where the package has one).
    void AdoptSingleInstance(std::unique_ptr<TWinSysSingleInstance> guard);
    // How the password is asked for before the hidden window shows again.
    void SetPasswordAsker(PasswordAsker ask) { askPassword_ = std::move(ask); }
    // Whether the notification area holds the program's icon, asked each time the window
    // closes: only then may closing hide the window. Tests pass their own.
    void SetTrayCheck(std::function<bool()> iconShown) { trayIconShown_ = std::move(iconShown); }
    // Clicks on the notification-area icon and later starts show the window from now on.
    void SetStartupComplete();

    // Brings the window back; with verify, a hidden window first asks for the password of
    // a package that has one and stays hidden unless it is entered.
    void ShowMainWindow(bool verify);
    // The person really wants to quit: closing now ends the program.
    void RequestExit();
    bool ExitRequested() const { return exitRequested_; }

    // "Tavlo 1.2-[<current data package folder>]".
    void UpdateCaption();
    // The text of the hint panel of the status bar.
    QString Hint() const;

  signals:
    // The window has closed for good: the program ends.
    void Closed();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void CreateMenus();
    void CreateStatusBar();
    void SetHint(const QString& text);
    void TreeSelectionChanged(const QModelIndex& current);
    void PackagePathChanged();
    bool HideToNotificationArea();

    TNodeTree tree_;
    std::unique_ptr<RoleIconList> icons_;
    NodeTreeModel* model_;
    QTreeView* treeMain_;
    QProgressBar* progress_;
    QLabel* hint_;
    TQvTrayIcon* trayIcon_;
    std::unique_ptr<TWinSysSingleInstance> singleInstance_;
    PasswordAsker askPassword_;
    std::function<bool()> trayIconShown_;
    bool startupComplete_ = false;
    bool exitRequested_ = false;
    bool firstSelection_ = true;
};

}  // namespace tavlo
