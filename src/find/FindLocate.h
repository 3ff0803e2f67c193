#pragma once

#include "find/FindSearch.h"

namespace tavlo {

// The node a row leads to in the tree: the row's own node while the row is current (the
// node is in the tree and, for a row with a link, that link still has the path found).
// None otherwise.
TNode* NodeToLocate(const FindRow& row, const TNodeTree& tree);

}  // namespace tavlo
