#include "model/ui/SubtreeExpansion.h"

#include <QTreeView>
#include <vector>

#include "model/NodeTree.h"
#include "model/ui/NodeTreeModel.h"

namespace tavlo {

void ExpandSubtree(QTreeView& view, const NodeTreeModel& model, const TNode* node) {
    const QModelIndex index = model.IndexOf(node);
    if (!index.isValid()) return;
    // Depth 0 expands the node alone and leaves the layout for later, so the expansions
    // below it are only noted: a visible node expanded one by one would be laid out at once.
    view.expandRecursively(index, 0);
    const TNodeTree& tree = *node->Tree();
    std::vector<const TNode*> pending{node};
    while (!pending.empty()) {
        const TNode* parent = pending.back();
        pending.pop_back();
        for (int row = 0; row < parent->ChildCount(); ++row) {
            if (!tree.ChildHasChildren(parent, row)) continue;
            const TNode* child = parent->Child(row);
            view.expand(model.IndexOf(child));
            pending.push_back(child);
        }
    }
}

}  // namespace tavlo
