#pragma once

#include <string>

#include "model/NodeTree.h"

namespace tavlo::test {

// The marks of all nodes in pre-order, one digit each.
std::string Marks(const TNodeTree& tree);
// Gives the nodes in pre-order the marks of the digits.
void SetMarks(TNodeTree& tree, const std::string& marks);

}  // namespace tavlo::test
