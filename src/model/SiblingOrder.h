#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace tavlo {

class TNode;

// The order siblings keep: hyperlink nodes, categories, address nodes, other linked
// nodes grouped by extension, the bookmark node, the recycle bin; names compared
// ignoring case with the locale's rules within each group.

// Negative, zero or positive as a sorts before, with or after b.
int CompareSiblings(const TNode& a, const TNode& b);
// Sorts stably; false when the list was already in order. beforeChange, when given, is
// called once the list is known to change and before it does.
bool SortSiblings(std::vector<std::unique_ptr<TNode>>& siblings,
                  const std::function<void()>& beforeChange = {});

}  // namespace tavlo
