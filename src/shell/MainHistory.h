#pragma once

#include <QObject>
#include <QString>

#include "navigation/Historyrunnavigator.h"

class QAction;
class QMenu;

namespace tavlo {

class MainWindowHost;
class PersonInterface;
class RoleIconList;
class TMainCommands;
class TNode;
class TlstRelativelyLink;
class TtreeMian;

// The history of run links in the main window: Back, the drop-down of run paths and
// Next on the tool bar, with their enabled states. Every click and key in the tree or
// the links list ends browsing.
class TMainHistory final : public QObject {
  public:
    // window: what the drop-down menu of run paths belongs to.
    TMainHistory(QWidget& window, MainWindowHost& host, TMainCommands& commands,
                 const RoleIconList& icons, TtreeMian& tree, TlstRelativelyLink& links,
                 PersonInterface& person);

    const THistoryRunNavigator& Navigator() const { return navigator_; }

    bool Browsing() const { return navigator_.Browsing(); }
    void RecordRun(TNode* node, int displayPosition, const QString& path);
    void EndBrowsing();
    // The package shown is about to be replaced: its runs stay listed but lead nowhere.
    void PackageReplaced();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateButtons(TMainCommands& commands);
    void WatchClicksAndKeys(TtreeMian& tree, TlstRelativelyLink& links);
    void GoTo(const HistoryStop& stop);
    void ShowButtons();
    void FillMenu();

    QWidget& window_;
    MainWindowHost& host_;
    PersonInterface& person_;
    const RoleIconList& icons_;
    THistoryRunNavigator navigator_;
    QAction* ToolBtnBack = nullptr;
    QAction* ToolBtnDown = nullptr;
    QAction* ToolBtnNext = nullptr;
    QMenu* popMnulHistoryRunNodeList = nullptr;
};

}  // namespace tavlo
