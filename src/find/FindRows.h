#pragma once

#include <QString>
#include <QUtf8StringView>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "common/TextArena.h"
#include "model/NodeRef.h"

namespace tavlo {

class TNode;

// One hit: a node, and the link at a position of its list when it has links. The row
// keeps the link's path as the search found it (or as a replace wrote it), which tells
// whether the link is still the one found; the name and node path are the node's own,
// read when they are shown. A million hits cost a few dozen bytes each.
class FindRow {
  public:
    NodeRef node;
    int link = -1;  // the link's position in the node's list; -1 for a node without links

    bool HasLink() const { return link >= 0; }
    QUtf8StringView LinkPath() const { return {path_, pathSize_}; }

  private:
    friend class FindRows;
    const char* path_ = nullptr;  // in the arena of the rows
    qsizetype pathSize_ = 0;
};

// The rows of a search, with the texts they keep. A copy shares those texts.
class FindRows {
  public:
    FindRows() : texts_(std::make_shared<TextArena>()) {}

    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    FindRow& operator[](size_t row) { return rows_[row]; }
    const FindRow& operator[](size_t row) const { return rows_[row]; }
    auto begin() { return rows_.begin(); }
    auto end() { return rows_.end(); }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }

    void Add(TNode* node, int link, QAnyStringView linkPath);
    // The path a row of these rows keeps from now on.
    void SetLinkPath(FindRow& row, QAnyStringView path);
    // Row order[i] comes to place i; order holds each place once, and is used up.
    void Reorder(std::span<uint32_t> order);
    void Truncate(size_t count);

  private:
    std::vector<FindRow> rows_;
    std::shared_ptr<TextArena> texts_;
};

}  // namespace tavlo
