#pragma once

#include "undo/UndoReplay.h"

namespace tavlo {

// What the editing commands need of the window that shows the tree, beyond what undo
// and redo need.
class EditHost : public ReplayHost {
  public:
    // Opens the node's name for editing in place; the accepted text comes back through
    // TNodeEditor::Rename.
    virtual void EditName(TNode* node) = 0;
    // The tree has no node left.
    virtual void ShowEmptyTree() = 0;
    // Fills the right pane again for the node the window has selected, after an edit that
    // may have changed its name or its place.
    virtual void ShowSelectedNode() = 0;
};

}  // namespace tavlo
