#pragma once

#include "model/NodeRef.h"
#include "model/TreeObserver.h"

namespace tavlo {

class TNode;
class TNodeTree;

// The node selected in a tree that is shown: none once it leaves the tree, which it hears
// from the tree as it happens, so that no selection change walks the tree. The tree itself
// keeps no selection, so that its working copies have none. No one is told of a change:
// the view's current row is where a selection comes from, and the view follows removals
// itself.
class TreeSelection final : private TreeObserver {
  public:
    explicit TreeSelection(TNodeTree& tree);
    ~TreeSelection() override;
    TreeSelection(const TreeSelection&) = delete;
    TreeSelection& operator=(const TreeSelection&) = delete;

    TNode* Selected() const { return selected_.Get(); }
    // Selects a node of the tree, or none.
    void Select(TNode* node) { selected_ = NodeRef(node); }

  private:
    // A removed subtree's nodes belong to no tree by the time its removal is done.
    void DropIfGone();

    void NodesAboutToBeInserted(TNode*, int, int) override {}
    void NodesInserted() override {}
    void NodeAboutToBeRemoved(TNode*, int) override {}
    void NodeRemoved() override { DropIfGone(); }
    void NodeAboutToBeMoved(TNode*, int, TNode*, int) override {}
    void NodeMoved() override {}
    void LayoutAboutToChange() override {}
    void LayoutChanged() override {}
    void NodeChanged(TNode*) override {}
    void TreeAboutToBeReset() override {}
    void TreeReset() override { DropIfGone(); }

    TNodeTree& tree_;
    NodeRef selected_;
};

}  // namespace tavlo
