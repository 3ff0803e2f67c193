/*
 * Compares PrefixSums with a plain vector of counts that goes through the same changes. After each
 * random step a sum and a lookup are checked against values added up anew from the vector, so a
 * wrong update shows close to the step that made it. A second test checks a short fixed list total
 * by total.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "model/PrefixSums.h"

namespace tavlo {
namespace {

// The sums must follow a plain list through every kind of change, whichever form they
// are in when a change or a question comes.
TEST(PrefixSums, FollowAPlainListThroughRandomChanges) {
    std::mt19937 random(5);
    // Gives 0 to n - 1, so n must be above zero.
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    std::vector<int> plain(40);
    for (int& count : plain) count = 1 + pick(9);
    PrefixSums sums(plain);
    for (int step = 0; step < 4000; ++step) {
        const int size = int(plain.size());
        switch (pick(5)) {
            case 0: {
                const int position = pick(size + 1), count = 1 + pick(9);
                plain.insert(plain.begin() + position, count);
                sums.Insert(position, count);
                break;
            }
            case 1:
                // The last count is never erased, since the picks below need a non-empty list and
                // a sum above zero.
                if (size > 1) {
                    const int position = pick(size);
                    plain.erase(plain.begin() + position);
                    sums.Erase(position);
                }
                break;
            // The target counts in the list after the removal: moving 0 to 2 in {3, 1, 4} gives
            // {1, 4, 3}.
            case 2: {
                const int from = pick(size), to = pick(size);
                const int count = plain[size_t(from)];
                plain.erase(plain.begin() + from);
                plain.insert(plain.begin() + to, count);
                sums.Move(from, to);
                break;
            }
            default: {
                const int position = pick(size);
                // Subtracts only from counts above 1, so each count stays at least 1 and a total
                // belongs to exactly one position.
                const int delta = plain[size_t(position)] > 1 && pick(2) ? -1 : 1 + pick(20);
                plain[size_t(position)] += delta;
                sums.Add(position, delta);
                break;
            }
        }
        ASSERT_EQ(sums.Size(), int(plain.size()));
        const int position = pick(int(plain.size()) + 1);
        const int before = std::accumulate(plain.begin(), plain.begin() + position, 0);
        ASSERT_EQ(sums.Before(position), before) << "step " << step;
        const int total = pick(std::accumulate(plain.begin(), plain.end(), 0));
        const PrefixSums::Hit hit = sums.Holding(total);
        ASSERT_LE(hit.before, total);
        ASSERT_LT(total, hit.before + plain[size_t(hit.position)]);
        ASSERT_EQ(hit.before, std::accumulate(plain.begin(), plain.begin() + hit.position, 0));
    }
}

TEST(PrefixSums, HoldingFindsEachPositionFromItsFirstToItsLastTotal) {
    PrefixSums sums({3, 1, 4, 1, 5});
    // The positions start at totals 0, 3, 4, 8 and 9, so total 3 already belongs to position 1,
    // and 13 is the last one held.
    const int expected[] = {0, 0, 0, 1, 2, 2, 2, 2, 3, 4, 4, 4, 4, 4};
    for (int total = 0; total < 14; ++total)
        EXPECT_EQ(sums.Holding(total).position, expected[total]) << "total " << total;
    EXPECT_EQ(sums.Before(5), 14);
    EXPECT_EQ(sums.Before(0), 0);
}

}  // namespace
}  // namespace tavlo
