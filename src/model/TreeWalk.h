#pragma once

#include "model/NodeTree.h"

namespace tavlo {

// The node at an absolute index; none for -1 or an index not below the node count.
TNode* NodeAt(const TNodeTree& tree, int index);
// The node at an absolute index when it is a root, else none.
TNode* RootAtIndex(const TNodeTree& tree, int index);
// The topmost ancestor (the node itself for a root); none for no node.
TNode* RootOf(TNode* node);
TNode* LastRoot(const TNodeTree& tree);
// The first child of the node's parent, or the first root for a root; none for no node.
TNode* FirstSibling(const TNodeTree& tree, const TNode* node);
// The sibling after the node, or none.
TNode* NextSibling(const TNode* node);
// True when both are roots or both have the same parent.
bool SameParent(const TNode* a, const TNode* b);
// All nodes below the node, at any depth.
int CountDescendants(const TNode* node);

}  // namespace tavlo
