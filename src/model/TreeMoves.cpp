#include "model/TreeMoves.h"

#include "model/NodeTree.h"
#include "model/TreeUtilities.h"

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

void PlaceAtIndex(TNodeTree& tree, TNode* node, int wanted) {
    if (!node || tree.AbsoluteIndex(node) == wanted) return;
    TNode* parent = node->Parent();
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
