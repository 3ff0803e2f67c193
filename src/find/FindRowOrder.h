#pragma once

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "common/TextArena.h"
#include "find/FindRows.h"

namespace tavlo {

// The columns of the result list, in their order.
enum class FindColumn { Name = 0, NodePath = 1, LinkPath = 2 };

// The text of a row's cell as the list shows it: the node's name and node path as they
// are now (empty once the node is gone), the link path the row keeps.
QString CellText(const FindRow& row, FindColumn column);

// The rows' cells of a column folded into keys that compare by their bytes, made a part
// at a time: they read the nodes' names, so a window makes them between its events. The
// order they give reads only the keys, so it may be worked out on another thread.
class RowSortKeys {
  public:
    using Clock = std::chrono::steady_clock;

    // The rows must stay as they are until every key is made.
    RowSortKeys(const FindRows& rows, FindColumn column);

    // Makes keys until every row has its key, true then, or until the time is past
    // (looked at every few hundred rows).
    bool Make(Clock::time_point until);
    int Percent() const;
    size_t RowCount() const { return rows_.size(); }

    // Once every key is made: entry i is the row that comes to place i, by the keys
    // ignoring case, rows whose keys are equal in the order they came in; descending
    // orders from Z to A. Gives up, returning no order, once stop is set.
    std::vector<uint32_t> Order(bool descending, const std::atomic<bool>& stop);

    // A row's place in the sort: its key lies in the one buffer for all rows, and sixteen
    // bytes of it here, big-endian, which decide most comparisons without a look there.
    struct Entry {
        unsigned __int128 head;  // the key's bytes from the depth sorted at, zeros past its end
        const char* key;
        uint32_t keySize;
        uint32_t row;
    };

  private:
    // Folds the row's cell into a key kept in keys_.
    QUtf8StringView MakeKey(const FindRow& row);

    const FindRows& rows_;
    FindColumn column_;
    QByteArray path_;  // a node path being folded
    std::string key_;  // the key being made
    // The keys, in blocks that never move: a million long keys are never copied to a
    // larger place while they are made.
    TextArena keys_;
    std::vector<Entry> entries_;
};

// Orders the rows by the column's texts at once, as RowSortKeys orders them.
void SortRows(FindRows& rows, FindColumn column, bool descending);

}  // namespace tavlo
