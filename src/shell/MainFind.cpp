#include "shell/MainFind.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QTreeView>

#include "find/ui/FindResultModel.h"
#include "find/ui/Findform.h"
#include "model/ui/NodeTreeModel.h"
#include "packages/OpenPackage.h"
#include "shell/Main.h"
#include "shell/MainCommands.h"
#include "shell/MainEditing.h"
#include "shell/ui/CommandIcon.h"

namespace tavlo {

namespace {

QAction* MakeFindAction(QObject* owner, const QString& name) {
    auto* action =
        new QAction(CommandIcon(QStringLiteral("edit-find")), QStringLiteral("&Find..."), owner);
    action->setObjectName(name);
    action->setStatusTip(QStringLiteral("Search node"));
    return action;
}

}  // namespace

TMainFind::TMainFind(TfrmMain& window, TMainCommands& commands, TMainEditing& editing)
    : window_(window) {
    mnuFind = MakeFindAction(commands.mnuNode, QStringLiteral("mnuFind"));
    mnuFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    commands.mnuNode->insertAction(commands.mnuProperty, mnuFind);
    // The tool button runs the menu item's command and carries its hint.
    ToolBtnFind = MakeFindAction(commands.toolBar, QStringLiteral("ToolBtnFind"));
    commands.toolBar->insertAction(commands.ToolBtnLinkNode, ToolBtnFind);
    for (QAction* item : {mnuFind, ToolBtnFind})
        connect(item, &QAction::triggered, this, &TMainFind::ShowFindWindow);

    frmFind_ = new TfrmFind(
        window.Package(), window.Package().Journal(),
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
