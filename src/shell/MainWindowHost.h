#pragma once

namespace tavlo {

class TNode;

// What the window's helpers (editing, laying, find, history) ask of the window itself:
// which node it shows and selects. Its parts they are handed one by one.
class MainWindowHost {
  public:
    // Gives the tree the focus, selects the node and scrolls it into view; false for none.
    virtual bool SelectNode(TNode* node) = 0;
    // SelectNode, then for a position above 0 the links list gets the focus and the row
    // of the record at that position is selected.
    virtual bool SelectNodeAndLink(TNode* node, int displayPosition) = 0;
    // Fills the right pane for the node.
    virtual void ShowNode(TNode* node) = 0;
    // None once that node has left the tree (cut, deleted or undone).
    virtual TNode* LastSelectedNode() const = 0;
    // No last selected node, an empty right pane and an empty path box.
    virtual void ShowEmptyTree() = 0;
    // Enables the commands as things stand now.
    virtual void RefreshCommandStates() = 0;

  protected:
    ~MainWindowHost() = default;
};

}  // namespace tavlo
