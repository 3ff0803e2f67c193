#pragma once

#include <QAnyStringView>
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
// The row a node should stand at in its list, which is in order but for that node; its
// own row when it is in place. Among siblings that sort equal with it, it ends where a
// stable sort of the list would put it: a node that moves towards the front goes behind
// them, one that moves towards the back ahead of them.
int OrderedRow(const std::vector<std::unique_ptr<TNode>>& siblings, int row);
// Whether giving the node's first link this path changes the group (or extension) that
// places the node among its siblings.
bool PathChangesGroup(const TNode& node, QAnyStringView firstPath);
// Sorts stably; false when the list was already in order. beforeChange, when given, is
// called once the list is known to change and before it does.
bool SortSiblings(std::vector<std::unique_ptr<TNode>>& siblings,
                  const std::function<void()>& beforeChange = {});

}  // namespace tavlo
