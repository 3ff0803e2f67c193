#pragma once

namespace tavlo {

class OpenPackage;
class PersonInterface;
class TNode;
class TUndoJournal;

// What undo and redo need of the window that shows the tree.
class ReplayHost {
  public:
    virtual ~ReplayHost() = default;
    // Gives the tree the focus, selects the node and scrolls it into view.
    virtual void SelectNode(TNode* node) = 0;
    // Fills the right pane for the node, whose links changed.
    virtual void ShowNode(TNode* node) = 0;
};

// Reverts the entry under the journal's cursor, or re-applies the newest undone one,
// finding the nodes of the package's tree by the absolute indices recorded. Nothing when
// there is nothing to undo or redo. The package counts as modified afterwards. The
// person sees the hourglass during long steps.
void Undo(TUndoJournal& journal, OpenPackage& package, ReplayHost& host, PersonInterface& person);
void Redo(TUndoJournal& journal, OpenPackage& package, ReplayHost& host, PersonInterface& person);

}  // namespace tavlo
