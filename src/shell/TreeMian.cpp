#include "shell/TreeMian.h"

#include <QAbstractItemDelegate>
#include <QTreeView>
#include <vector>

#include "model/NodeTree.h"
#include "model/ui/NodeTreeModel.h"
#include "model/ui/SubtreeExpansion.h"
#include "packages/OpenPackage.h"

namespace tavlo {

TtreeMian::TtreeMian(OpenPackage& package, NodeTreeModel& model, QTreeView& view)
    : package_(package), model_(model), view_(view) {}

TNodeTree& TtreeMian::Tree() const {
    return package_.Tree();
}

TNode* TtreeMian::Selected() const {
    return package_.Selected();
}

bool TtreeMian::SelectNode(TNode* node) {
    const QModelIndex index = model_.IndexOf(node);
    if (!index.isValid()) return false;
    view_.setFocus();
    view_.setCurrentIndex(index);
    // The view opens closed ancestors itself only while idle; a drop comes in the middle
    // of the drag.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        if (!view_.isExpanded(parent)) view_.expand(parent);
    view_.scrollTo(index);
    return true;
}

bool TtreeMian::SelectParent() {
    const TNode* selected = package_.Selected();
    return selected && SelectNode(selected->Parent());
}

void TtreeMian::ExpandSubtree(TNode* node) {
    const QModelIndex index = model_.IndexOf(node);
    if (!index.isValid()) return;
    tavlo::ExpandSubtree(view_, model_, node);
    SelectNode(node);
}

void TtreeMian::CollapseSubtree(TNode* node) {
    const QModelIndex index = model_.IndexOf(node);
    if (!index.isValid()) return;
    // The node first, so that its descendants are no longer on screen when they close;
    // the view asks about every expanded one, so only those are collapsed.
    view_.collapse(index);
    std::vector<const TNode*> pending{node};
    while (!pending.empty()) {
        const TNode* parent = pending.back();
        pending.pop_back();
        for (int row = 0; row < parent->ChildCount(); ++row) {
            const TNode* child = parent->Child(row);
            if (!child->HasChildren()) continue;
            const QModelIndex childIndex = model_.IndexOf(child);
            if (view_.isExpanded(childIndex)) view_.collapse(childIndex);
            pending.push_back(child);
        }
    }
    SelectNode(node);
}

void TtreeMian::ShowSelected() {
    const QModelIndex index = model_.IndexOf(package_.Selected());
    if (index.isValid()) view_.scrollTo(index);
}

void TtreeMian::EditName(TNode* node) {
    const QModelIndex index = model_.IndexOf(node);
    if (!index.isValid()) return;
    view_.scrollTo(index);  // an editor under a closed parent would open out of sight
    view_.edit(index);
}

bool TtreeMian::IsEditingName() const {
    // The name is edited on the current node; the view keeps no other widgets in rows.
    return view_.indexWidget(view_.currentIndex()) != nullptr;
}

void TtreeMian::FinishEditingName() {
    const QModelIndex index = view_.currentIndex();
    QWidget* editor = view_.indexWidget(index);
    if (!editor) return;
    // The delegate's own way out of its editor: apply, then close.
    QAbstractItemDelegate* delegate = view_.itemDelegateForIndex(index);
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor);
}

}  // namespace tavlo
