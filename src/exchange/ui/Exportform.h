#pragma once

#include <QDialog>

#include "exchange/ui/WizardMarkMenu.h"
#include "exchange/ui/WizardPerson.h"
#include "model/ui/NodeTreeModel.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTreeView;

namespace tavlo {

class TQvComInterface;
class TQvExport;
class TQvImport;

// The export/import wizard: four steps over an engine that does the work of each (the
// folder, the nodes to take, their preview, the files to copy and then the run). The
// window shows the engine's trees and forwards its buttons; the engine is its owner's.
// The owner hands the engine and the wizard the same person, whose progress the wizard
// shows on its own bar while it is open.
class TfrmExport : public QDialog {
    Q_OBJECT
  public:
    TfrmExport(TQvExport& engine, WizardPerson& person, const NodeTreeModel::IconOfNode& icons,
               QWidget* parent = nullptr);
    TfrmExport(TQvImport& engine, WizardPerson& person, const NodeTreeModel::IconOfNode& icons,
               QWidget* parent = nullptr);
    ~TfrmExport() override;

    // The buttons' commands, as a click runs them.
    void Browse();
    void Back();
    void Next();
    void Break();

    // Whether the copy is running, when Break is the one button shown.
    bool Running() const { return running_; }
    WizardMarkMenu* MarkMenu() const { return popMnuMainview; }

    QLabel* labOperatorExplain;
    QLineEdit* txtSaveFolderPath;
    QPushButton* btnBrowse;
    QTreeView* treeMain;
    QTreeView* treeExprotMain;
    QTreeView* treeFile;
    QPushButton* btnBack;
    QPushButton* btnNext;
    QPushButton* btnFinish;
    QPushButton* btnCancel;
    QPushButton* btnBreak;
    QWidget* panBottom_top;
    QLabel* labProgressInfo;
    QProgressBar* prgRunProgress;

  public slots:
    // Closing is refused while the copy runs: Break stops it first.
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    TfrmExport(TQvComInterface& engine, TQvExport* exporting, TQvImport* importing,
               WizardPerson& person, const NodeTreeModel::IconOfNode& icons, QWidget* parent);
    QWidget* CreatePathPage();
    QTreeView* CreateTree(const char* name, NodeTreeModel* model);
    QWidget* CreateBottom();
    void ConnectButtons();
    void PathChanged(const QString& text);
    void ShowStep(int step);
    void ShowRunning(bool running);
    void Run();
    void RunMarkCommand(MarkCommand command);

    TQvComInterface& engine_;
    TQvExport* export_;
    TQvImport* import_;
    QStackedWidget* pages_;
    WizardMarkMenu* popMnuMainview;
    WizardPerson& person_;
    bool running_ = false;
};

}  // namespace tavlo
