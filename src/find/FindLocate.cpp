/*
 * Applies the same staleness test as replacing, so both agree on which rows are current.
 */
#include "find/FindLocate.h"

#include "find/FindReplace.h"

namespace tavlo {

TNode* NodeToLocate(const FindRow& row, const TNodeTree& tree) {
    return StaleCause(row, tree).isEmpty() ? row.node.Get() : nullptr;
}

}  // namespace tavlo
