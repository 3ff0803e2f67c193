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

void FindRows::Reorder(std::span<const uint32_t> order) {
    std::vector<FindRow> ordered;
    ordered.reserve(rows_.size());
    for (const uint32_t from : order) ordered.push_back(std::move(rows_[from]));
    rows_ = std::move(ordered);
}

void FindRows::Truncate(size_t count) {
    if (count < rows_.size()) rows_.resize(count);
}

}  // namespace tavlo
