#pragma once

namespace tavlo {

class TNode;

// What a tree tells those who show it. A null parent stands for the list of roots.
// Every change comes as an "about to" call before and a "done" call after, in the
// shape an item model forwards to its view.
class TreeObserver {
  public:
    virtual ~TreeObserver() = default;
    virtual void NodesAboutToBeInserted(TNode* parent, int first, int last) = 0;
    virtual void NodesInserted() = 0;
    virtual void NodeAboutToBeRemoved(TNode* parent, int row) = 0;
    virtual void NodeRemoved() = 0;
    virtual void NodeAboutToBeMoved(TNode* fromParent, int fromRow, TNode* toParent, int toRow) = 0;
    virtual void NodeMoved() = 0;
    // Sibling lists were reordered (a sort); node identities and parents are unchanged.
    virtual void LayoutAboutToChange() = 0;
    virtual void LayoutChanged() = 0;
    virtual void NodeChanged(TNode* node) = 0;  // text, icon, mark or links
    virtual void TreeAboutToBeReset() = 0;
    virtual void TreeReset() = 0;
};

}  // namespace tavlo
