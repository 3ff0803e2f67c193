#pragma once

#include <QObject>

#include "navigation/RunHost.h"
#include "packages/Historyopenmanager.h"
#include "packages/PackageCommands.h"
#include "packages/PackageHost.h"

namespace tavlo {

class PersonInterface;
class TfrmMain;

// Joins the main window to the commands that act on it: running links, New, Open, Save,
// Save As and Reopen, the password and options dialogs, and the save prompt at exit.
class TMainController final : public QObject, public RunHost, public PackageHost {
    Q_OBJECT
  public:
    // recentFile: where the recently opened packages are kept. The window shows the
    // package the commands act on.
    TMainController(TfrmMain& window, PersonInterface& person, const QString& recentFile);

    PackageCommands& Packages() { return packages_; }
    THistoryOpenManager& Recent() { return recent_; }

    // Running links.
    TNodeTree& MainTree() override;
    QString PackageFolder() const override;
    void SelectNode(TNode* node) override;
    void OpenPackage(const QString& folder) override;
    bool Browsing() const override;
    void RecordRun(TNode* node, int displayPosition, const QString& path) override;
    void EndBrowsing() override;
    TellFailure FailureTeller() override;

    // The package commands.
    void ResetMainWindow() override;
    void FillPathHistory(const QStringList& paths) override;
    LogOnAnswer LogOn(const QString& packageFolder) override;
    SavePathAnswer AskSavePath() override;
    void FocusTreeAndShowSelected() override;
    void ShowStatusHint(const QString& text) override;

  private:
    void ConnectFileCommands();
    void ConnectRunCommands();
    // Paints the window again where a dialog just closed, before long work starts.
    void RepaintWhereTheDialogWas();
    void Tell(const Failure& why);

    TfrmMain& window_;
    PersonInterface& person_;
    tavlo::OpenPackage& package_;
    THistoryOpenManager recent_;
    PackageCommands packages_;
};

}  // namespace tavlo
