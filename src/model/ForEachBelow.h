#pragma once

#include <vector>

namespace tavlo {

// For the model's own walks; not part of its interface.
// Calls f for every node below the node in pre-order, without deep recursion.
template <typename Node, typename F>
void ForEachBelow(Node* node, F&& f) {
    std::vector<Node*> pending;
    for (int row = node->ChildCount() - 1; row >= 0; --row) pending.push_back(node->Child(row));
    while (!pending.empty()) {
        Node* current = pending.back();
        pending.pop_back();
        f(current);
        for (int row = current->ChildCount() - 1; row >= 0; --row)
            pending.push_back(current->Child(row));
    }
}

}  // namespace tavlo
