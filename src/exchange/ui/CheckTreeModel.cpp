#include "exchange/ui/CheckTreeModel.h"

#include "model/CheckMarks.h"

namespace tavlo {

QVariant CheckTreeModel::data(const QModelIndex& index, int role) const {
    const TNode* node = NodeOf(index);
    if (role != Qt::CheckStateRole || !node) return NodeTreeModel::data(index, role);
    switch (node->StateIndex()) {
        case kChecked:
            return Qt::Checked;
        case kPartlyChecked:
            return Qt::PartiallyChecked;
        default:
            return Qt::Unchecked;
    }
}

Qt::ItemFlags CheckTreeModel::flags(const QModelIndex& index) const {
    // The trees are read-only and nothing is dragged out of them.
    Qt::ItemFlags flags = NodeTreeModel::flags(index) & ~Qt::ItemIsDragEnabled;
    if (index.isValid()) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool CheckTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    TNode* node = NodeOf(index);
    if (role != Qt::CheckStateRole || !node) return NodeTreeModel::setData(index, value, role);
    // Whatever state the view asks for, a click toggles: a partly checked node becomes
    // checked, as the person expects from a box that shows a dash.
    ToggleMark(node);
    return true;
}

}  // namespace tavlo
