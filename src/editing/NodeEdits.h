#pragma once

#include <QString>

#include "common/Outcome.h"
#include "model/LinkRecord.h"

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
// Why a name that the sibling carries (in any letter case) cannot be given beside it.
Failure SameNameRefusal(const TNode* sibling, const QString& name);

// The name a node takes among the children of parent (none: the roots) when the person
// gives typed, other than except. Leading blanks and line breaks go, as the outline cannot
// hold them. Refused: a name holding "\" (NameRefusal), and the name as typed when a
// sibling carries it in any letter case. A clash that only the cleaning made is not the
// person's doing: the name is made unique instead.
Outcome<QString> NameToGive(const TNodeTree& tree, const TNode* parent, const QString& typed,
                            const TNode* except = nullptr);

// A rename as applied. The index is the node's absolute index before it, taken only when
// the name changed (-1 otherwise).
struct NameChange {
    QString oldName;
    QString newName;
    int oldIndex = -1;
    bool Changed() const { return newName != oldName; }
};
// Gives the node the name NameToGive makes of typed among its siblings, which re-sort; a
// refused name or the node's own name changes nothing.
Outcome<NameChange> RenameTo(TNodeTree& tree, TNode* node, const QString& typed);

// Adds a node with the name, and the links when there are any, as the last child of
// parent (none: a root) and moves it to its place among its siblings.
TNode* AddNamedNode(TNodeTree& tree, TNode* parent, const QString& name, LinkList links = {});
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
