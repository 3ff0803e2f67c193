#include "find/SteppedRowSort.h"

#include <system_error>

namespace tavlo {

namespace {

// A list this long sorts within a slice: a thread would cost more than it saves.
constexpr size_t kRowsSortedInPlace = 1 << 15;

}  // namespace

SteppedRowSort::SteppedRowSort(const FindRows& rows, FindColumn column, bool descending)
    : keys_(rows, column), descending_(descending) {}

SteppedRowSort::~SteppedRowSort() {
    stop_ = true;
    if (sorting_.valid()) sorting_.wait();
}

bool SteppedRowSort::Continue(Clock::time_point until) {
    if (ready_) return true;
    if (!sorting_.valid()) {
        if (!keys_.Make(until)) return false;
        if (keys_.RowCount() > kRowsSortedInPlace) {
            try {
                // The keys are complete and the caller no longer touches them until the
                // order is taken: the thread reads nothing else.
                sorting_ = std::async(std::launch::async,
                                      [this] { return keys_.Order(descending_, stop_); });
            } catch (const std::system_error&) {
                // No thread to be had: the caller waits for the sort instead.
            }
        }
        if (!sorting_.valid()) {
            order_ = keys_.Order(descending_, stop_);
            ready_ = true;
            return true;
        }
    }
    if (until == Clock::time_point::max())
        sorting_.wait();
    else if (sorting_.wait_until(until) != std::future_status::ready)
        return false;
    order_ = sorting_.get();
    ready_ = true;
    return true;
}

}  // namespace tavlo
