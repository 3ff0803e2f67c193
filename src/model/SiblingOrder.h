#pragma once

#include <memory>
#include <vector>

namespace tavlo {

class TNode;

// The order siblings keep: hyperlink nodes, categories, address nodes, other linked
// nodes grouped by extension, the bookmark node, the recycle bin; names compared
// ignoring case with the locale's rules within each group.

// Negative, zero or positive as a sorts before, with or after b.
int CompareSiblings(const TNode& a, const TNode& b);
bool IsSiblingListSorted(const std::vector<std::unique_ptr<TNode>>& siblings);
// Sorts stably; false when the list was already in order.
bool SortSiblings(std::vector<std::unique_ptr<TNode>>& siblings);

}  // namespace tavlo
