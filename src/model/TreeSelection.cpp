#include "model/TreeSelection.h"

#include "model/NodeTree.h"

namespace tavlo {

TreeSelection::TreeSelection(TNodeTree& tree) : tree_(tree) {
    tree_.AddObserver(this);
}

TreeSelection::~TreeSelection() {
    tree_.RemoveObserver(this);
}

void TreeSelection::DropIfGone() {
    // A node destroyed with a cleared tree has already let its reference go.
    const TNode* node = selected_.Get();
    if (node && node->Tree() != &tree_) selected_.Reset();
}

}  // namespace tavlo
