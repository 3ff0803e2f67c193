#pragma once

#include <QObject>

#include "editing/ui/LaynodeWindow.h"

namespace tavlo {

class MainWindowHost;
class NodeTreeModel;
class TMainCommands;
class TMainEditing;
class TNode;
class TTreeNodeDrag;
class TtreeMian;

// Laying nodes in the main window: the Lay window and its command, moving the selected
// node up and down by key, and dragging nodes within the tree.
class TMainLaying final : public QObject {
  public:
    // window: where the Lay window shows, centred.
    TMainLaying(QWidget& window, MainWindowHost& host, TMainCommands& commands,
                TMainEditing& editing, TtreeMian& tree, NodeTreeModel& model);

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

    QWidget& window_;
    MainWindowHost& host_;
    TMainEditing& editing_;
    TtreeMian& tree_;
    TfrmLayNode* frmLayNode_;
    TTreeNodeDrag* drag_;
};

}  // namespace tavlo
