#pragma once

#include <QString>

namespace tavlo {

class OpenPackage;
class TNode;
class TNodeTree;

// The edits of the tree that the window and tavlo-cli share, without questions or
// journal: each keeps the sibling order.

// Why a name cannot be given to a node, or empty text when it can: a name holding "\",
// which separates the names of a node path, could be reached by no node path.
QString NameRefusal(const QString& name);

// The recycle bin node and the bookmark node, told by the kind of their first link.
bool IsSpecialNode(const TNode* node);
// A child of parent (none: a root) other than except whose name equals name, ignoring
// case; none when the name is free.
TNode* SiblingNamed(const TNodeTree& tree, const TNode* parent, const QString& name,
                    const TNode* except = nullptr);
// Adds a node with the name as the last child of parent (none: a root) and moves it to
// its place among its siblings.
TNode* AddNamedNode(TNodeTree& tree, TNode* parent, const QString& name);
// Makes the node the last child of parent (none: a root) and moves it to its place among
// its new siblings; false, changing nothing, when parent lies in the node's own subtree.
bool MoveInOrder(TNodeTree& tree, TNode* node, TNode* parent);
// Makes the node the last child of the package's recycle bin, in order there; false for
// a special node or a package without a recycle bin.
bool MoveToRecycleBin(OpenPackage& package, TNode* node);
// Gives a node without links an empty own link of kind "Local OR LAN", so that further
// links can follow it; the node stays a category.
void GiveOwnLink(TNodeTree& tree, TNode* node);
// True when the node is top or lies below it.
bool IsWithin(const TNode* node, const TNode* top);
// True when the node is in the recycle bin (the bin itself included).
bool InRecycleBin(const OpenPackage& package, const TNode* node);

}  // namespace tavlo
