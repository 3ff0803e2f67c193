/*
 * Turns the nodes' state indexes into a string and back, so states 0, 2, 1 read "021".
 */
#include "support/NodeMarks.h"

#include <gtest/gtest.h>

namespace tavlo::test {

std::string Marks(const TNodeTree& tree) {
    std::string marks;
    for (int i = 0; i < tree.Count(); ++i)
        marks += static_cast<char>('0' + tree.NodeAt(i)->StateIndex());
    return marks;
}

void SetMarks(TNodeTree& tree, const std::string& marks) {
    // On a wrong length this returns before any node is changed.
    ASSERT_EQ(static_cast<int>(marks.size()), tree.Count());
    for (int i = 0; i < tree.Count(); ++i)
        tree.NodeAt(i)->SetStateIndex(marks[static_cast<size_t>(i)] - '0');
}

}  // namespace tavlo::test
