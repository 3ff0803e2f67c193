/*
 * Ties the Find command to a find window that the constructor builds and each request runs through
 * runModal_. That window acts on the main window through callbacks: one selects a node and link in
 * the host, the other shows the last selected node again and refreshes the commands.
 */
#include "shell/MainFind.h"

#include <QWidget>

#include "find/ui/FindResultModel.h"
#include "find/ui/Findform.h"
#include "model/ui/NodeTreeModel.h"
#include "packages/OpenPackage.h"
#include "shell/MainCommands.h"
#include "shell/MainEditing.h"
#include "shell/MainWindowHost.h"

namespace tavlo {

TMainFind::TMainFind(QWidget& window, MainWindowHost& host, OpenPackage& package,
                     TMainCommands& commands, TMainEditing& editing, const NodeTreeModel& model,
                     PersonInterface& person)
    : window_(window), package_(package) {
    commands.Connect(NodeCommand::Find, [this](FocusArea) { ShowFindWindow(); });

    frmFind_ = new TfrmFind(
        package, package.Journal(), person,
        [&host](TNode* node, int displayPosition) {
            host.SelectNodeAndLink(node, displayPosition);
        },
        [&host, &editing] {
            host.ShowNode(host.LastSelectedNode());
            editing.RefreshCommands();
        },
        &window);
    // Each row carries its node's icon as the main tree draws it.
    const NodeTreeModel* treeModel = &model;
    // Looks the icon up in the tree model on each call through a kept pointer, so the model must
    // outlive these results.
    frmFind_->Results().SetIconOf([treeModel](const TNode& node) {
        return treeModel->data(treeModel->IndexOf(&node), Qt::DecorationRole).value<QIcon>();
    });
}

void TMainFind::ShowFindWindow() {
    if (package_.Tree().IsEmpty()) return;
    // Sized before it is moved, because the centring subtracts half the size.
    frmFind_->adjustSize();
    frmFind_->move(window_.geometry().center() - frmFind_->rect().center());
    runModal_(*frmFind_);
}

}  // namespace tavlo
