#include "shell/MainFind.h"

#include <QTreeView>

#include "find/ui/FindResultModel.h"
#include "find/ui/Findform.h"
#include "model/ui/NodeTreeModel.h"
#include "shell/Main.h"
#include "shell/MainCommands.h"
#include "shell/MainEditing.h"

namespace tavlo {

TMainFind::TMainFind(TfrmMain& window, TMainCommands& commands, TMainEditing& editing)
    : window_(window) {
    commands.Connect(NodeCommand::Find, [this](FocusArea) { ShowFindWindow(); });

    frmFind_ = new TfrmFind(
        window.Package(), editing.Journal(),
        [this](TNode* node, int displayPosition) {
            window_.SelectNodeAndLink(node, displayPosition);
        },
        [this, &editing] {
            window_.ShowNode(window_.LastSelectedNode());
            editing.RefreshCommands();
        },
        &window);
    // Each row carries its node's icon as the main tree draws it.
    const NodeTreeModel* treeModel = window.TreeModel();
    frmFind_->Results().SetIconOf([treeModel](const TNode& node) {
        return treeModel->data(treeModel->IndexOf(&node), Qt::DecorationRole).value<QIcon>();
    });
}

void TMainFind::ShowFindWindow() {
    if (window_.Tree().IsEmpty()) return;
    frmFind_->adjustSize();
    frmFind_->move(window_.geometry().center() - frmFind_->rect().center());
    runModal_(*frmFind_);
}

}  // namespace tavlo
