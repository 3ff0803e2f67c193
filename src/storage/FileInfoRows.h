#pragma once

#include "model/NodeTree.h"

namespace tavlo {

class TQvProgressBar;

// Appends one row of table FileInfo in the scratch database for every link of the tree,
// in absolute-index order: the record's texts, its path upper-cased for sorting, and
// whether a file or a folder exists at the path. The caller empties the table first.
// All rows go in one transaction, so a failure adds none and returns false. Progress
// runs over the nodes and is back at 0 when done.
bool WriteFileInfo(const TNodeTree& tree, TQvProgressBar& progress);

}  // namespace tavlo
