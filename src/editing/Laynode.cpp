/*
 * Moves nodes within the tree for the arrow commands and for drag and drop. An arrow command picks
 * a target and an attach mode and goes through MoveRecorded; a drop derives both from the drop
 * area and may add a new name. Both ways end in MoveInOrder, which moves the node, sorts it into
 * place and writes a journal entry only if something has changed in the end.
 */
#include "editing/Laynode.h"

#include "common/PersonInterface.h"
#include "editing/EditHost.h"
#include "editing/NodeEdits.h"
#include "model/NodeNaming.h"
#include "model/SiblingOrder.h"
#include "model/TreeWalk.h"
#include "model/UndoJournal.h"
#include "model/UndoKinds.h"
#include "packages/OpenPackage.h"

namespace tavlo {

namespace {

TNode* PreviousSibling(const TNode* node) {
    if (node->Row() == 0) return nullptr;
    const TNode* parent = node->Parent();
    return parent ? parent->Child(node->Row() - 1) : node->Tree()->Root(node->Row() - 1);
}

}  // namespace

// The flags follow the shape of the tree, not its sort order: up can be true where LayUp then
// leaves the node alone because the sibling above sorts before it.
LayDirections LayDirectionsOf(const TNode* node) {
    if (!node) return {};
    const TNode* parent = node->Parent();
    LayDirections directions;
    directions.up = PreviousSibling(node) != nullptr;
    directions.down = NextSibling(node) != nullptr;
    directions.left = parent != nullptr;
    directions.right = directions.down || (parent && NextSibling(parent));
    return directions;
}

TNodeLaying::TNodeLaying(OpenPackage& package, TUndoJournal& journal, EditHost& host,
                         PersonInterface& person)
    : package_(package), journal_(journal), host_(host), person_(person) {}

void TNodeLaying::LayUp(TNode* node) {
    TNode* previous = node ? PreviousSibling(node) : nullptr;
    // The order would put the node straight back behind a sibling that sorts before it;
    // only siblings that sort alike can change places. Nothing moves then, not even for
    // a moment that the views would lay out again.
    if (previous && CompareSiblings(*previous, *node) >= 0)
        MoveRecorded(node, previous, AttachMode::Before);
}

void TNodeLaying::LayDown(TNode* node) {
    // The journal entry names the next sibling as the moved node, and the order check in LayUp
    // covers this direction too.
    if (TNode* next = node ? NextSibling(node) : nullptr) LayUp(next);
}

void TNodeLaying::LayLeft(TNode* node) {
    if (TNode* parent = node ? node->Parent() : nullptr)
        MoveRecorded(node, parent, AttachMode::Before);
}

void TNodeLaying::LayRight(TNode* node) {
    if (!node) return;
    TNode* target = NextSibling(node);
    // A last child has no sibling to enter, so it crosses over: with P and Q side by side, the
    // last child of P is attached under Q.
    if (!target && node->Parent()) target = NextSibling(node->Parent());
    if (target) MoveRecorded(node, target, AttachMode::FirstChild);
}

bool TNodeLaying::MoveRecorded(TNode* node, TNode* target, AttachMode mode) {
    if (!MoveInOrder(node, target, mode, UndoKind::Move)) return false;
    package_.SetModified(true);
    return true;
}

bool TNodeLaying::MoveInOrder(TNode* node, TNode* target, AttachMode mode, const QString& kind,
                              const QString& newName) {
    TNodeTree& tree = package_.Tree();
    MoveRecord move;
    // These indexes must be read before the move; afterwards they would describe the new layout.
    move.NodeIndex = tree.AbsoluteIndex(node);
    move.ParentIndex = tree.AbsoluteIndex(node->Parent());
    move.TargetIndex = tree.AbsoluteIndex(target);
    move.attachMode = mode;
    if (target == node || !MoveRelative(tree, node, target, mode)) return false;
    const bool renamed = !newName.isNull() && newName != node->Text();
    if (renamed) tree.SetText(node, newName);
    // Sorting waits for the rename, so the node is placed under the name it ends up with.
    tree.PlaceInOrder(node);
    move.MovedIndex = tree.AbsoluteIndex(node);
    // A node can keep its index under another parent, so the parent is compared too. A move that
    // sorting has reversed ends here without an entry.
    if (move.MovedIndex == move.NodeIndex &&
        tree.AbsoluteIndex(node->Parent()) == move.ParentIndex && !renamed)
        return false;
    BusyCursor busy(person_);
    journal_.Trim(kUndoLimit);
    // The new name is not the move's: undone, the node goes back under it.
    journal_.RecordMove(kind, move);
    return true;
}

void TNodeLaying::DropNode(TNode* node, const DropPoint& point) {
    TNodeTree& tree = package_.Tree();
    if (!node || IsSpecialNode(node)) return;
    TNode* target = point.node;
    AttachMode mode = AttachMode::LastSibling;
    const TNode* firstSibling = nullptr;  // of the names to avoid
    // Each area that accepts the drop sets how the node attaches and whose names it must not
    // repeat: the target's children, the roots, or the target's own level.
    switch (point.area) {
        case DropArea::Label:
            if (!target) return;
            mode = AttachMode::LastChild;
            firstSibling = target->ChildCount() ? target->Child(0) : nullptr;
            break;
        case DropArea::BelowNodes:
            target = nullptr;
            firstSibling = tree.FirstRoot();
            break;
        case DropArea::Indent:
            if (!target) return;
            mode = AttachMode::Before;
            firstSibling = FirstSibling(tree, target);
            break;
        case DropArea::Elsewhere:
            return;
    }
    // Into its own subtree it cannot go; it keeps its name then too.
    if (target && IsWithin(target, node)) return;
    // The node itself is left out of the names to avoid, so a drop among its present siblings does
    // not clash with its own name.
    const QString name = SiblingNames(firstSibling, {node->Text()}, node).Take(node->Text());
    const bool moved = MoveInOrder(node, target, mode, UndoKind::Drag, name);
    package_.SetModified(true);
    if (moved) host_.SelectNode(node);
    if (TNode* bin = package_.RecycleBin()) tree.NotifyChanged(bin);
}

}  // namespace tavlo
