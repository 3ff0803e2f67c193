#include "find/FindLocate.h"

#include "find/FindReplace.h"
#include "model/TreeUtilities.h"

namespace tavlo {

TNode* NodeToLocate(const FindRow& row, const TNodeTree& tree) {
    if (!row.HasLink()) return FindNodeByPath(row.nodePath, tree);
    return StaleCause(row, tree).isEmpty() ? row.node.Get() : nullptr;
}

}  // namespace tavlo
