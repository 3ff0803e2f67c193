#pragma once

#include <QString>

#include "model/NodeTree.h"

namespace tavlo {

// Creates the bookmark root and the recycle bin root where they are missing (null), each
// with its one link of the special kind, after the other roots (a tree kept in sibling order
// needs its roots sorted again). True when it created any.
bool CreateMissingSpecialNodes(TNodeTree& tree, TNode*& bookmark, TNode*& recycleBin);

}  // namespace tavlo
