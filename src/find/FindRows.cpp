/*
 * Rows stay in storage in the order they were added, while order_, once filled, maps each place in
 * the list to a stored row.
 */
#include "find/FindRows.h"

namespace tavlo {

void FindRows::Add(TNode* node, int link, QAnyStringView linkPath) {
    FindRow& row = rows_.emplace_back();
    row.node = NodeRef(node);
    row.link = link;
    SetLinkPath(row, linkPath);
    // An empty order_ means stored order, so it grows only once it is in use.
    if (!order_.empty()) order_.push_back(static_cast<uint32_t>(rows_.size() - 1));
}

void FindRows::Append(FindRows&& other) {
    for (FindRow& row : other) {
        rows_.push_back(std::move(row));
        if (!order_.empty()) order_.push_back(static_cast<uint32_t>(rows_.size() - 1));
    }
    // The moved rows point into the other's texts.
    texts_->Keep(std::move(other.texts_));
    // The other starts over with an arena of its own.
    other = FindRows();
}

void FindRows::SetLinkPath(FindRow& row, QAnyStringView path) {
    const QUtf8StringView kept = texts_->Add(path);
    row.path_ = kept.data();
    row.pathSize_ = kept.size();
}

// Inverts order_: {2, 0, 1} gives {1, 2, 0}.
std::vector<uint32_t> FindRows::PlacesOfStoredRows() const {
    std::vector<uint32_t> places(order_.size());
    for (size_t place = 0; place < order_.size(); ++place)
        places[order_[place]] = static_cast<uint32_t>(place);
    return places;
}

void FindRows::Reorder(std::vector<uint32_t> order) {
    // The order given counts places in the present list: over order_ {2, 0, 1}, {1, 2, 0} becomes
    // the stored rows {0, 1, 2}.
    if (!order_.empty())
        for (uint32_t& place : order) place = order_[place];
    order_ = std::move(order);
}

}  // namespace tavlo
