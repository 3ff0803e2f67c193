#pragma once

#include <functional>

class QTreeView;

namespace tavlo {

class NodeTreeModel;
class TNode;
class TNodeTree;

// The main tree as the rest of the program works on it: the view over the core tree,
// whether the package has unsaved changes, and selecting, expanding and collapsing nodes.
// Expanding and collapsing touch one subtree only, never the whole view.
class TtreeMian {
  public:
    TtreeMian(TNodeTree& tree, NodeTreeModel& model, QTreeView& view);

    TNodeTree& Tree() const { return tree_; }
    QTreeView& View() const { return view_; }

    // Told each time the flag is set or cleared; the window switches Save with it.
    void SetModifiedListener(std::function<void(bool modified)> listener);
    bool IsModified() const { return modified_; }
    void SetModified();
    void ClearModified();

    // Gives the tree the focus, selects the node and scrolls it into view; false for none.
    bool SelectNode(TNode* node);
    // Selects the parent of the selected node; false when there is none.
    bool SelectParent();
    // Expands, or collapses, the node together with all its descendants, then selects it.
    void ExpandSubtree(TNode* node);
    void CollapseSubtree(TNode* node);
    // Scrolls the selected node into view.
    void ShowSelected();

  private:
    void SetFlag(bool modified);

    TNodeTree& tree_;
    NodeTreeModel& model_;
    QTreeView& view_;
    std::function<void(bool)> modifiedListener_;
    bool modified_ = false;
};

}  // namespace tavlo
