#pragma once

#include "model/TreeObserver.h"

namespace tavlo {

class TNodeTree;

// Notes any change of a tree while it lives, for work that holds
// nodes of the tree across events and must stop when the tree changes under it.
class TreeChangeWatch final : private TreeObserver {
  public:
    explicit TreeChangeWatch(TNodeTree& tree);
    ~TreeChangeWatch() override;
    TreeChangeWatch(const TreeChangeWatch&) = delete;
    TreeChangeWatch& operator=(const TreeChangeWatch&) = delete;

    bool Changed() const { return changed_; }

  private:
    void NodesAboutToBeInserted(TNode*, int, int) override { changed_ = true; }
    void NodesInserted() override {}
    void NodeAboutToBeRemoved(TNode*, int) override { changed_ = true; }
    void NodeRemoved() override {}
    void NodeAboutToBeMoved(TNode*, int, TNode*, int) override { changed_ = true; }
    void NodeMoved() override {}
    void LayoutAboutToChange() override { changed_ = true; }
    void LayoutChanged() override {}
    void NodeChanged(TNode*) override { changed_ = true; }
    void TreeAboutToBeReset() override { changed_ = true; }
    void TreeReset() override {}

    TNodeTree& tree_;
    bool changed_ = false;
};

}  // namespace tavlo
