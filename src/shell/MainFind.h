#pragma once

#include <QObject>

#include "common/ui/ModalRunner.h"

namespace tavlo {

class TMainCommands;
class TMainEditing;
class TfrmFind;
class TfrmMain;

// Finding and replacing in the main window: the Find command in the Node menu and on the
// tool bar, and the find window, made once with the main window and kept until exit.
class TMainFind final : public QObject {
  public:
    TMainFind(TfrmMain& window, TMainCommands& commands, TMainEditing& editing);

    TfrmFind& FindWindow() const { return *frmFind_; }
    // How the find window is shown: modally at the desktop, driven by a test.
    void SetModalRunner(ModalRunner run) { runModal_ = std::move(run); }
    // Shows the find window modally, centred on the main window, while the tree has nodes.
    void ShowFindWindow();

  private:
    TfrmMain& window_;
    TfrmFind* frmFind_;
    ModalRunner runModal_ = ExecModal;
};

}  // namespace tavlo
