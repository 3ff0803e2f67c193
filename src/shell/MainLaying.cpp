/*
 * Brings the ways of moving a node together on the TNodeLaying that editing_ supplies: the Lay
 * window's arrows, the move keys and a drop in the tree. The constructor wires each of them to its
 * handler. A handler makes the move first, then updates what is shown, and refreshes the commands
 * last.
 */
#include "shell/MainLaying.h"

#include <QItemSelectionModel>
#include <QTreeView>

#include "editing/NodeEdits.h"
#include "editing/ui/TreeNodeDrag.h"
#include "model/NodeTree.h"
#include "shell/MainCommands.h"
#include "shell/MainEditing.h"
#include "shell/MainWindowHost.h"
#include "shell/TreeMian.h"

namespace tavlo {

TMainLaying::TMainLaying(QWidget& window, MainWindowHost& host, TMainCommands& commands,
                         TMainEditing& editing, TtreeMian& tree, NodeTreeModel& model)
    : window_(window),
      host_(host),
      editing_(editing),
      tree_(tree),
      frmLayNode_(new TfrmLayNode(
          &window, [this](TfrmLayNode::Arrow arrow) { ArrowUsed(arrow); },
          [this] { tree_.View().setFocus(); })) {
    QTreeView* view = &tree_.View();
    drag_ = new TTreeNodeDrag(*view, model, [this](const DropPoint& point) { Dropped(point); });
    commands.Connect(NodeCommand::LayNode, [this](FocusArea) { ToggleLayWindow(); });
    commands.GiveKeysTo(*view);
    commands.Connect(NodeCommand::MoveUp, [this](FocusArea) { MoveByKey(&TNodeLaying::LayUp); });
    commands.Connect(NodeCommand::MoveDown,
                     [this](FocusArea) { MoveByKey(&TNodeLaying::LayDown); });
    // This follows the selection model the view has now, so the view must already have its model;
    // setting another later would replace the selection model and leave this connection behind.
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (frmLayNode_->isVisible()) ShowDirections();
    });
}

void TMainLaying::ToggleLayWindow() {
    // Tested before the node, so the window can be hidden even when nothing or a special node is
    // selected.
    if (frmLayNode_->isVisible()) {
        frmLayNode_->hide();
        return;
    }
    TNode* node = tree_.Selected();
    if (!node || IsSpecialNode(node)) return;
    ShowDirections();
    frmLayNode_->show();
    frmLayNode_->adjustSize();
    // For a window of 400 by 300 the rect's centre is (199, 149), so a main window centred at
    // (800, 500) puts its corner at (601, 351).
    frmLayNode_->move(window_.geometry().center() - frmLayNode_->rect().center());
    // Showing the window may take the activation, so the tree takes it back to keep receiving
    // keys.
    tree_.View().activateWindow();
    tree_.View().setFocus();
}

void TMainLaying::ArrowUsed(TfrmLayNode::Arrow arrow) {
    TNodeLaying& laying = editing_.Laying();
    TNode* node = tree_.Selected();
    switch (arrow) {
        case TfrmLayNode::Arrow::Up:
            laying.LayUp(node);
            break;
        case TfrmLayNode::Arrow::Down:
            laying.LayDown(node);
            break;
        case TfrmLayNode::Arrow::Left:
            laying.LayLeft(node);
            break;
        case TfrmLayNode::Arrow::Right:
            laying.LayRight(node);
            break;
    }
    // Selecting again runs the window's handling of the selection, gives the tree the
    // focus and brings the node into view.
    host_.SelectNode(tree_.Selected());
    ShowDirections();
    editing_.RefreshCommands();
}

// Runs LayUp or LayDown through the member pointer; unlike an arrow, it scrolls by ShowSelected
// and does not select again through the host.
void TMainLaying::MoveByKey(void (TNodeLaying::*lay)(TNode*)) {
    (editing_.Laying().*lay)(tree_.Selected());
    tree_.ShowSelected();
    editing_.RefreshCommands();
}

void TMainLaying::Dropped(const DropPoint& point) {
    editing_.Laying().DropNode(editing_.Selected(), point);
    if (frmLayNode_->isVisible()) ShowDirections();
    editing_.RefreshCommands();
}

void TMainLaying::ShowDirections() {
    frmLayNode_->ShowDirections(LayDirectionsOf(tree_.Selected()));
}

}  // namespace tavlo
