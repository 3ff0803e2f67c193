#pragma once

#include "model/NodeTree.h"

namespace tavlo {

class TQvProgressBar;

// ---- Copying -------------------------------------------------------------------------

enum class CopyPosition { First, Last };

// Copies the node with its whole subtree under the target parent (none: as a root) and
// returns the copy, for the caller to select where the tree is shown. Copy links makes each copy
// its own list; otherwise each copy shares its source's list, which costs nothing for a source
// removed right afterwards, and the first of the two to change it gets a copy of its own.
TNode* CopySubtree(const TNode* source, TNode* targetParent, bool copyLinks, CopyPosition position,
                   TNodeTree& target);
// The same at a row of the parent's list.
TNode* CopySubtreeAt(const TNode* source, TNode* targetParent, int row, bool copyLinks,
                     TNodeTree& target);
// Gives "to" a list of its own holding a copy of every record of "from".
void CopyLinkList(const TNode* from, TNode* to);
// Copies the checked and partly checked nodes of a selection tree, sharing their lists.
// A taken node whose parent is not taken brings a copy of that parent along (which gets
// checked in the source); ancestors above that parent are not copied. Returns the copy
// of the source root, or none when the root was not copied.
TNode* CopyMarked(TNode* sourceRoot, TNode* targetParent, TNodeTree& target);
// Replaces the target's nodes by copies of all the source's nodes, sharing their lists,
// each copy carrying the mark.
void CopyTreeWithMarks(const TNodeTree& source, TNodeTree& target, int mark,
                       TQvProgressBar& progress);

// ---- Releasing -----------------------------------------------------------------------

// The node lets go of its list; the records go with the list's last holder.
void ReleaseLinks(TNode* node);
// ReleaseLinks for every node below the node, not the node itself.
void ReleaseSubtreeLinks(TNode* node);
// Deletes every child of a node of a tree; the node keeps its own list.
void DeleteChildren(TNode* node);

}  // namespace tavlo
