#pragma once

#include <vector>

namespace tavlo {

// A list of positive counts that answers, in O(log n), the sum of the counts before a
// position and which position a running total falls in (a Fenwick tree). Inserting,
// erasing or moving a position shifts every later partial sum: the list then turns back
// into plain counts, and the next question rebuilds the sums in one O(n) pass.
class PrefixSums {
  public:
    explicit PrefixSums(std::vector<int> counts) : values_(std::move(counts)) {}

    int Size() const { return static_cast<int>(values_.size()); }
    void Insert(int position, int count);
    void Erase(int position);
    // The count at from ends at to, the ones between shift by one.
    void Move(int from, int to);
    void Add(int position, int delta);

    // The sum of the counts before the position.
    int Before(int position);
    struct Hit {
        int position;
        int before;  // Before(position)
    };
    // The position whose count spans the total: Before(p) <= total < Before(p + 1). The
    // total must lie below the sum of all counts.
    Hit Holding(int total);

  private:
    void ToCounts();
    void ToSums();

    // Counts, or their partial sums: then entry i holds the counts of positions
    // (i & (i + 1)) up to i.
    std::vector<int> values_;
    bool summed_ = false;
};

}  // namespace tavlo
