#pragma once

#include <cstdint>

namespace tavlo {

class TNode;
class TNodeTree;

// How a moved node is attached to the node it is moved relative to.
enum class AttachMode : uint8_t { LastSibling, LastChild, FirstChild, Before };

// Moves the node with its subtree relative to the target (none: among the roots, as the
// last root for LastSibling and Before, as the first root for FirstChild and LastChild
// falling back to the last root). False when the target lies inside the node's subtree.
bool MoveRelative(TNodeTree& tree, TNode* node, TNode* target, AttachMode mode);

// Moves a node within its list of siblings so that it stands at the absolute index
// wanted, as a restore needs it. Where no row gives that index, it goes to the front of
// the list and from there before the sibling found at the index past its subtree, or
// last when that is no sibling.
void PlaceAtIndex(TNodeTree& tree, TNode* node, int wanted);
// The row at which a new subtree under parent (none: a root) would stand at the absolute
// index wanted; -1 when no row gives it.
int InsertionRow(const TNodeTree& tree, const TNode* parent, int wanted);

}  // namespace tavlo
