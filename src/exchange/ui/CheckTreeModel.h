#pragma once

#include "model/ui/NodeTreeModel.h"

namespace tavlo {

// A wizard's selection or file tree with its check boxes: each node's mark is its check
// state (checked, unchecked, partly checked), read from the node itself, so a million
// nodes cost no state of the model's own and a parent's state is never computed while
// painting. A click or Space on a box toggles the node: its subtree follows and its
// ancestors are worked out again from their children.
class CheckTreeModel : public NodeTreeModel {
    Q_OBJECT
  public:
    using NodeTreeModel::NodeTreeModel;

    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
};

}  // namespace tavlo
