#include "model/TreeMoves.h"

#include "model/NodeTree.h"
#include "model/TreeWalk.h"

namespace tavlo {

bool MoveRelative(TNodeTree& tree, TNode* node, TNode* target, AttachMode mode) {
    if (!target) return tree.Move(node, nullptr, mode == AttachMode::FirstChild ? 0 : -1);
    TNode* parent = target->Parent();
    switch (mode) {
        case AttachMode::LastSibling:
            return tree.Move(node, parent, -1);
        case AttachMode::LastChild:
            return tree.Move(node, target, -1);
        case AttachMode::FirstChild:
            return tree.Move(node, target, 0);
        case AttachMode::Before: {
            // The target's row counts the node itself while both share a list.
            const bool after = SameParent(node, target) && node->Row() < target->Row();
            return tree.Move(node, parent, target->Row() - (after ? 1 : 0));
        }
    }
    return false;
}

namespace {

// The row the node, left out of its list, would take to stand at wanted; -1 for none.
int RowGiving(const TNodeTree& tree, const TNode* node, int wanted) {
    const TNode* parent = node->Parent();
    const int offset = wanted - (tree.AbsoluteIndex(parent) + 1);
    if (wanted < tree.AbsoluteIndex(node)) return tree.RowStartingAt(parent, offset);
    // Behind the node, every start lies one subtree of the node further on.
    const int behind = tree.RowStartingAt(parent, offset + tree.SubtreeSize(node));
    return behind > node->Row() ? behind - 1 : -1;
}

}  // namespace

int InsertionRow(const TNodeTree& tree, const TNode* parent, int wanted) {
    return tree.RowStartingAt(parent, wanted - (tree.AbsoluteIndex(parent) + 1));
}

void PlaceAtIndex(TNodeTree& tree, TNode* node, int wanted) {
    if (!node || tree.AbsoluteIndex(node) == wanted) return;
    TNode* parent = node->Parent();
    // A long list is renumbered from the rows that move on, so the node goes straight
    // to its row where one gives the index.
    if (const int row = RowGiving(tree, node, wanted); row >= 0) {
        tree.Move(node, parent, row);
        return;
    }
    tree.Move(node, parent, 0);
    if (tree.AbsoluteIndex(node) == wanted || !NextSibling(node)) return;
    const int size = tree.SubtreeSize(node);
    TNode* follower = tree.NodeAt(wanted + size);
    if (follower && SameParent(follower, node))
        MoveRelative(tree, node, follower, AttachMode::Before);
    else
        tree.Move(node, parent, -1);
}

}  // namespace tavlo
