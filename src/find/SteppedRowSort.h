#pragma once

#include <atomic>
#include <future>
#include <vector>

#include "find/FindRowOrder.h"

namespace tavlo {

// Sorts rows by a column without holding up the thread that owns the tree for long: the
// keys are made a slice at a time on that thread (they read the nodes' names), then a
// long list's keys are sorted on a thread of their own while the caller's events go on.
class SteppedRowSort {
  public:
    using Clock = RowSortKeys::Clock;

    // The rows must stay as they are until the order is taken or the sort dropped.
    SteppedRowSort(const FindRows& rows, FindColumn column, bool descending);
    // A sort still running on its thread is told to stop, and waited for.
    ~SteppedRowSort();
    SteppedRowSort(const SteppedRowSort&) = delete;
    SteppedRowSort& operator=(const SteppedRowSort&) = delete;

    // Goes on until the order is ready, true then, or until the time is past.
    bool Continue(Clock::time_point until);
    // The share of the keys made, 0 to 100.
    int Percent() const { return keys_.Percent(); }
    // Once ready: entry i is the row that comes to place i.
    std::vector<uint32_t> TakeOrder() { return std::move(order_); }

  private:
    RowSortKeys keys_;
    bool descending_;
    bool ready_ = false;
    std::atomic<bool> stop_{false};
    std::future<std::vector<uint32_t>> sorting_;
    std::vector<uint32_t> order_;
};

}  // namespace tavlo
