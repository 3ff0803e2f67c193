/*
 * Registers the watch for exactly its own lifetime, so the tree must outlive it.
 */
#include "model/TreeChangeWatch.h"

#include "model/NodeTree.h"

namespace tavlo {

TreeChangeWatch::TreeChangeWatch(TNodeTree& tree) : tree_(tree) {
    tree_.AddObserver(this);
}

TreeChangeWatch::~TreeChangeWatch() {
    tree_.RemoveObserver(this);
}

}  // namespace tavlo
