#pragma once

#include <QStringList>

#include "model/NodeTree.h"

namespace tavlo {

// How imported nodes join the open tree. Each copies the preview's top-level nodes with
// their subtrees and links of their own, in order, each to its sorted place, and tells
// how many nodes it added and which copy it made last, for the caller to select.
struct Merged {
    int added = 0;
    TNode* lastCopy = nullptr;  // none when nothing was copied
};

// Every top-level node of the preview becomes a top-level node.
Merged MergeToRoot(const TNodeTree& preview, TNodeTree& main);
// Every top-level node becomes a child of the selected node (none: the top level).
Merged MergeToSelected(const TNodeTree& preview, TNode* selected, TNodeTree& main);
// Every top-level node goes to where it stood in its own package: under the node of the
// same path (parentPaths, one per top-level node, "" for the top level), whose missing
// levels are made as categories. A node whose name is taken there by a node with the
// same links merges into it, child by child; one taken by a node with other links comes
// in beside it under a free name.
Merged MergeToCorrespondingLocation(const TNodeTree& preview, const QStringList& parentPaths,
                                    TNodeTree& main);

}  // namespace tavlo
