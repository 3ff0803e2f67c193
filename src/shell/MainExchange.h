#pragma once

#include <QObject>
#include <functional>

#include "common/PersonInterface.h"
#include "common/ui/ModalRunner.h"
#include "model/ui/NodeTreeModel.h"

class QAction;

namespace tavlo {

class MainWindowHost;
class OpenPackage;
class TMainCommands;
class TMainEditing;

// Export and Import in the File menu: each makes its engine, shows the wizard over it
// modally and lets both go when it closes. After an import the journal is emptied (its
// positions no longer fit the tree) and the tree shows the nodes brought in.
class TMainExchange final : public QObject {
  public:
    // window: what the wizard belongs to; person: the window's, whom the wizard and its
    // engine speak to; save: saves the package shown, as the Save command does.
    TMainExchange(QWidget& window, MainWindowHost& host, OpenPackage& package,
                  TMainCommands& commands, TMainEditing& editing, NodeTreeModel::IconOfNode icons,
                  PersonInterface& person, std::function<void()> save);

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

    QWidget& window_;
    MainWindowHost& host_;
    OpenPackage& package_;
    TMainEditing& editing_;
    NodeTreeModel::IconOfNode icons_;
    PersonInterface& person_;
    std::function<void()> save_;
    ModalRunner runModal_ = ExecModal;
};

}  // namespace tavlo
