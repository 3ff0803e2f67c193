#pragma once

#include <QString>

#include "model/NodeTree.h"

namespace tavlo {

// Creates the bookmark root and the recycle bin root where they are missing (null): a
// root with a free name, the whole tree sorted, then its one link of the special kind
// and its name, the roots sorted again. True when it created any, and so left the whole
// tree sorted.
bool CreateMissingSpecialNodes(TNodeTree& tree, TNode*& bookmark, TNode*& recycleBin);

}  // namespace tavlo
