/*
 * Keeps one array that holds either plain counts or Fenwick partial sums, with summed_ telling
 * which. Insert, Erase and Move first turn it into counts, Before and Holding into sums, and Add
 * works on either form. Alternating edits and questions therefore costs a full pass each time,
 * while runs of one sort convert once.
 */
#include "model/PrefixSums.h"

#include <algorithm>
#include <bit>

namespace tavlo {

void PrefixSums::ToCounts() {
    if (!summed_) return;
    // The inverse of ToSums: an entry's partial sum is complete when it is taken back out.
    const size_t n = values_.size();
    for (size_t i = n; i-- > 0;)
        if (const size_t parent = i | (i + 1); parent < n) values_[parent] -= values_[i];
    summed_ = false;
}

void PrefixSums::ToSums() {
    if (summed_) return;
    const size_t n = values_.size();
    // Each entry passes its finished sum to its parent further on: counts 3, 1, 2, 5 become 3, 4,
    // 2, 11.
    for (size_t i = 0; i < n; ++i)
        if (const size_t parent = i | (i + 1); parent < n) values_[parent] += values_[i];
    summed_ = true;
}

void PrefixSums::Insert(int position, int count) {
    ToCounts();
    values_.insert(values_.begin() + position, count);
}

void PrefixSums::Erase(int position) {
    ToCounts();
    values_.erase(values_.begin() + position);
}

void PrefixSums::Move(int from, int to) {
    ToCounts();
    const auto at = [this](int position) { return values_.begin() + position; };
    // Both rotations move one element by one end of the range; the other elements keep their
    // order.
    if (from < to)
        std::rotate(at(from), at(from + 1), at(to + 1));
    else
        std::rotate(at(to), at(from), at(from + 1));
}

void PrefixSums::Add(int position, int delta) {
    if (!summed_) {
        values_[size_t(position)] += delta;
        return;
    }
    for (size_t i = size_t(position); i < values_.size(); i |= i + 1) values_[i] += delta;
}

int PrefixSums::Before(int position) {
    ToSums();
    int sum = 0;
    // Clearing the lowest set bit jumps to the preceding block: for those counts, Before(3) adds 2
    // and 4 to give 6.
    for (size_t end = size_t(position); end > 0; end &= end - 1) sum += values_[end - 1];
    return sum;
}

PrefixSums::Hit PrefixSums::Holding(int total) {
    ToSums();
    // Descends the implicit tree: each step takes a block of counts that still fits.
    const size_t n = values_.size();
    size_t taken = 0;
    int before = 0;
    // With the same counts, Holding(5) rejects 11, takes the block of 4 and rejects 4 + 2, giving
    // position 2 with 4 before it.
    for (size_t step = std::bit_floor(n); step > 0; step >>= 1) {
        if (taken + step <= n && before + values_[taken + step - 1] <= total) {
            taken += step;
            before += values_[taken - 1];
        }
    }
    return {static_cast<int>(taken), before};
}

}  // namespace tavlo
