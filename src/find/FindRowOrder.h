#pragma once

#include "find/FindRows.h"

namespace tavlo {

// The columns of the result list, in their order.
enum class FindColumn { Name = 0, NodePath = 1, LinkPath = 2 };

// The text of a row's cell as the list shows it: the node's name and node path as they
// are now (empty once the node is gone), the link path the row keeps.
QString CellText(const FindRow& row, FindColumn column);

// Orders the rows by the column's texts ignoring case, keeping the order of rows whose
// texts compare equal; descending orders from Z to A.
void SortRows(FindRows& rows, FindColumn column, bool descending);

}  // namespace tavlo
