/*
 * Fills, reorders and shortens the list of hits, whose link paths lie in an arena that the rows
 * point into.
 */
#include "find/FindRows.h"

namespace tavlo {

void FindRows::Add(TNode* node, int link, QAnyStringView linkPath) {
    FindRow& row = rows_.emplace_back();
    row.node = NodeRef(node);
    row.link = link;
    SetLinkPath(row, linkPath);
}

void FindRows::SetLinkPath(FindRow& row, QAnyStringView path) {
    const QUtf8StringView kept = texts_->Add(path);
    row.path_ = kept.data();
    row.pathSize_ = kept.size();
}

void FindRows::Reorder(std::span<uint32_t> order) {
    // In place, cycle by cycle: a million rows need no second list.
    for (uint32_t start = 0; start < order.size(); ++start) {
        if (order[start] == start) continue;
        FindRow first = std::move(rows_[start]);
        uint32_t place = start;
        // Order {2, 0, 1} puts row 2 at place 0, row 1 at place 2 and the saved row 0 at place 1;
        // settled places then hold their own index, so later starts skip them.
        while (order[place] != start) {
            const uint32_t from = order[place];
            rows_[place] = std::move(rows_[from]);
            order[place] = place;
            place = from;
        }
        rows_[place] = std::move(first);
        order[place] = place;
    }
}

void FindRows::Truncate(size_t count) {
    if (count < rows_.size()) rows_.resize(count);
}

}  // namespace tavlo
