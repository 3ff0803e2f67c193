#pragma once

#include <QObject>

#include "common/ui/ModalRunner.h"

namespace tavlo {

class MainWindowHost;
class NodeTreeModel;
class OpenPackage;
class PersonInterface;
class TMainCommands;
class TMainEditing;
class TfrmFind;

// Finding and replacing in the main window: the Find command in the Node menu and on the
// tool bar, and the find window, made once with the main window and kept until exit.
class TMainFind final : public QObject {
  public:
    // window: what the find window belongs to and is centred on; model: the main tree's,
    // whose icons the found rows carry.
    TMainFind(QWidget& window, MainWindowHost& host, OpenPackage& package, TMainCommands& commands,
              TMainEditing& editing, const NodeTreeModel& model, PersonInterface& person);

    TfrmFind& FindWindow() const { return *frmFind_; }
    // How the find window is shown: modally at the desktop, driven by a test.
    void SetModalRunner(ModalRunner run) { runModal_ = std::move(run); }
    // Shows the find window modally, centred on the main window, while the tree has nodes.
    void ShowFindWindow();

  private:
    QWidget& window_;
    OpenPackage& package_;
    TfrmFind* frmFind_;
    ModalRunner runModal_ = ExecModal;
};

}  // namespace tavlo
