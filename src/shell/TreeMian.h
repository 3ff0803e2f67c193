#pragma once

class QTreeView;

namespace tavlo {

class NodeTreeModel;
class OpenPackage;
class TNode;
class TNodeTree;

// The main tree as the rest of the program works on it: the view over the core tree, and
// selecting, expanding and collapsing nodes.
// Expanding and collapsing touch one subtree only, never the whole view.
class TtreeMian {
  public:
    TtreeMian(OpenPackage& package, NodeTreeModel& model, QTreeView& view);

    TNodeTree& Tree() const;
    // The package's selected node, which the view's current row keeps.
    TNode* Selected() const;
    QTreeView& View() const { return view_; }

    // Gives the tree the focus, selects the node and scrolls it into view; false for none.
    bool SelectNode(TNode* node);
    // Selects the parent of the selected node; false when there is none.
    bool SelectParent();
    // Expands, or collapses, the node together with all its descendants, then selects it.
    void ExpandSubtree(TNode* node);
    void CollapseSubtree(TNode* node);
    // Scrolls the selected node into view.
    void ShowSelected();
    // Opens the node's name for editing in place, in view.
    void EditName(TNode* node);
    // Applies a name being edited in place, as leaving its box does.
    void FinishEditingName();
    // Whether a node's name is open for editing in place.
    bool IsEditingName() const;

  private:
    OpenPackage& package_;
    NodeTreeModel& model_;
    QTreeView& view_;
};

}  // namespace tavlo
