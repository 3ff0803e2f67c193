#pragma once

#include <QString>
#include <QUtf8StringView>
#include <cstdint>
#include <deque>
#include <memory>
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

// The rows of a search in their list order, with the texts they keep. A copy shares those
// texts. Reordering leaves the rows where they are and keeps their order apart, so a
// million rows change places as fast as a list of their numbers.
class FindRows {
  public:
    FindRows() : texts_(std::make_shared<TextArena>()) {}

    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    FindRow& operator[](size_t place) { return rows_[Stored(place)]; }
    const FindRow& operator[](size_t place) const { return rows_[Stored(place)]; }

    template <typename Rows, typename Row>
    class Iterator {
      public:
        Iterator(Rows& rows, size_t place) : rows_(&rows), place_(place) {}
        Row& operator*() const { return (*rows_)[place_]; }
        Iterator& operator++() {
            ++place_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return place_ == other.place_; }

      private:
        Rows* rows_;
        size_t place_;
    };
    auto begin() { return Iterator<FindRows, FindRow>(*this, 0); }
    auto end() { return Iterator<FindRows, FindRow>(*this, size()); }
    auto begin() const { return Iterator<const FindRows, const FindRow>(*this, 0); }
    auto end() const { return Iterator<const FindRows, const FindRow>(*this, size()); }

    // The rows in the order they were added, which for a search's rows is tree order: a
    // walk over many rows in that order meets their nodes where they lie in memory.
    FindRow& StoredRow(size_t index) { return rows_[index]; }
    // The place in the list of each stored row; none while the list is in stored order.
    std::vector<uint32_t> PlacesOfStoredRows() const;

    // Adds a row at the end of the list.
    void Add(TNode* node, int link, QAnyStringView linkPath);
    // Adds the other rows, in their list order, at the end of the list.
    void Append(FindRows&& other);
    // The path a row of these rows keeps from now on.
    void SetLinkPath(FindRow& row, QAnyStringView path);
    // The row at place order[i] comes to place i; order holds each place once.
    void Reorder(std::vector<uint32_t> order);

  private:
    size_t Stored(size_t place) const { return order_.empty() ? place : order_[place]; }

    // In the order they were added; a deque, so that a long search never copies them all
    // to a larger place.
    std::deque<FindRow> rows_;
    std::vector<uint32_t> order_;  // the stored row at each place; none for that order
    std::shared_ptr<TextArena> texts_;
};

}  // namespace tavlo
