#pragma once

#include <QString>

#include "model/TreeMoves.h"

namespace tavlo {

class EditHost;
class OpenPackage;
class TNode;
class PersonInterface;
class TUndoJournal;

// Which arrow moves a node allows.
struct LayDirections {
    bool up = false;     // it has a previous sibling
    bool down = false;   // it has a next sibling
    bool left = false;   // it has a parent
    bool right = false;  // it or its parent has a next sibling
    bool operator==(const LayDirections&) const = default;
};
// All false for none.
LayDirections LayDirectionsOf(const TNode* node);

// Where a dragged node is let go over the tree.
enum class DropArea {
    Label,       // on a node's icon or label: it becomes the node's last child
    BelowNodes,  // on the empty space below the last node: it becomes the last root
    Indent,      // in the indent left of a node: it goes before the node
    Elsewhere,   // anywhere else, on a node's row (its expand button, right of its text)
                 // or off the rows: a dragged node stays where it is
};
struct DropPoint {
    DropArea area = DropArea::Elsewhere;
    TNode* node = nullptr;  // the node whose row holds the point; none below the nodes
};

// Moving nodes within the tree by the arrow commands and by dragging. The tree stays in
// sibling order, so a move among siblings that the order forbids is undone at once and
// leaves nothing in the journal.
class TNodeLaying {
  public:
    TNodeLaying(OpenPackage& package, TUndoJournal& journal, EditHost& host,
                PersonInterface& person);

    // Before its previous sibling.
    void LayUp(TNode* node);
    // The next sibling goes before the node.
    void LayDown(TNode* node);
    // Out of its parent, just before it.
    void LayLeft(TNode* node);
    // First child of its next sibling, or of its parent's next sibling.
    void LayRight(TNode* node);
    // Moves the node relative to the target and back into order; a "Move" entry and the
    // package modified when its position or its parent changed. True then.
    bool MoveRecorded(TNode* node, TNode* target, AttachMode mode);
    // Lets the dragged node go at the point, first renaming it when a node among its new
    // siblings has its name.
    void DropNode(TNode* node, const DropPoint& point);

  private:
    // newName: the name the node takes among its new siblings; none keeps its name.
    bool MoveInOrder(TNode* node, TNode* target, AttachMode mode, const QString& kind,
                     const QString& newName = {});

    OpenPackage& package_;
    TUndoJournal& journal_;
    EditHost& host_;
    PersonInterface& person_;
};

}  // namespace tavlo
