/*
 * Finds nodes by their position in a tree, from parent pointers, rows and the tree's own index,
 * without changing anything. Most of it treats a root as a special case, since roots have no
 * parent and their list belongs to the tree.
 */
#include "model/TreeWalk.h"

#include "model/ForEachBelow.h"

namespace tavlo {

TNode* NodeAt(const TNodeTree& tree, int index) {
    return tree.NodeAt(index);
}

TNode* RootAtIndex(const TNodeTree& tree, int index) {
    TNode* node = tree.NodeAt(index);
    return node && !node->Parent() ? node : nullptr;
}

TNode* RootOf(TNode* node) {
    if (!node) return nullptr;
    while (node->Parent()) node = node->Parent();
    return node;
}

TNode* LastRoot(const TNodeTree& tree) {
    return tree.LastRoot();
}

TNode* FirstSibling(const TNodeTree& tree, const TNode* node) {
    if (!node) return nullptr;
    return node->Parent() ? node->Parent()->Child(0) : tree.FirstRoot();
}

// The node must not be null. In a list of three, row 1 gives row 2, and row 2 gives none because 3
// < 3 fails.
TNode* NextSibling(const TNode* node) {
    if (const TNode* parent = node->Parent())
        return node->Row() + 1 < parent->ChildCount() ? parent->Child(node->Row() + 1) : nullptr;
    const TNodeTree* tree = node->Tree();
    return tree && node->Row() + 1 < tree->RootCount() ? tree->Root(node->Row() + 1) : nullptr;
}

bool SameParent(const TNode* a, const TNode* b) {
    return a && b && a->Parent() == b->Parent();
}

int CountDescendants(const TNode* node) {
    int count = 0;
    ForEachBelow(node, [&](const TNode*) { ++count; });
    return count;
}

}  // namespace tavlo
