#pragma once

#include <QObject>

#include "editing/ui/LaynodeWindow.h"

namespace tavlo {

class TMainCommands;
class TMainEditing;
class TNode;
class TTreeNodeDrag;
class TfrmMain;

// Laying nodes in the main window: the Lay window and its command, moving the selected
// node up and down by key, and dragging nodes within the tree.
class TMainLaying final : public QObject {
  public:
    TMainLaying(TfrmMain& window, TMainCommands& commands, TMainEditing& editing);

    TfrmLayNode& LayWindow() const { return *frmLayNode_; }
    TTreeNodeDrag& TreeDrag() const { return *drag_; }

    // Shows the Lay window, or hides it when it is shown; only for a selected node that
    // is not a special node.
    void ToggleLayWindow();

  private:
    void ArrowUsed(TfrmLayNode::Arrow arrow);
    void Dropped(const DropPoint& point);
    void MoveByKey(void (TNodeLaying::*lay)(TNode*));
    void ShowDirections();

    TfrmMain& window_;
    TMainEditing& editing_;
    TfrmLayNode* frmLayNode_;
    TTreeNodeDrag* drag_;
};

}  // namespace tavlo
