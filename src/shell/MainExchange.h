#pragma once

#include <QObject>

#include "common/PersonInterface.h"
#include "common/ui/ModalRunner.h"
#include "model/ui/NodeTreeModel.h"

class QAction;

namespace tavlo {

class TMainCommands;
class TMainEditing;
class TfrmMain;

// Export and Import in the File menu: each makes its engine, shows the wizard over it
// modally and lets both go when it closes. After an import the journal is emptied (its
// positions no longer fit the tree) and the tree shows the nodes brought in.
class TMainExchange final : public QObject {
  public:
    // person: the window's, whom the wizard and its engine speak to.
    TMainExchange(TfrmMain& window, TMainCommands& commands, TMainEditing& editing,
                  NodeTreeModel::IconOfNode icons, PersonInterface& person);

    // How the wizard is shown: modally at the desktop, driven by a test.
    void SetModalRunner(ModalRunner run) { runModal_ = std::move(run); }

    // The wizard for the direction, while the tree has nodes.
    void Export();
    void Import();

    QAction* mnuExport;
    QAction* mnuImport;

  private:
    // A package never saved has no folder for the imported files: the person may save it
    // first. False when the person cancels.
    bool OfferSaveBeforeImport();
    void ShowImported();

    TfrmMain& window_;
    TMainEditing& editing_;
    NodeTreeModel::IconOfNode icons_;
    PersonInterface& person_;
    ModalRunner runModal_ = ExecModal;
};

}  // namespace tavlo
