#pragma once

#include "find/FindSearch.h"

namespace tavlo {

// The node a row leads to in the tree: the row's own node while the row is current, for
// a row with a link; for a row without, the node its node path names now. None when
// there is no such node any more.
TNode* NodeToLocate(const FindRow& row, const TNodeTree& tree);

}  // namespace tavlo
