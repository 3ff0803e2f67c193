/*
 * Checks a result that holds either a value or a failure with message and cause, and the kind that
 * carries no value.
 */
#include "common/Outcome.h"

#include <gtest/gtest.h>

namespace tavlo {
namespace {

// Both returns convert to the outcome: 8 gives 4, 3 gives a failure.
Outcome<int> Half(int n) {
    // Compared with 0, not 1, because the remainder of a negative odd number is -1.
    if (n % 2 != 0)
        return Failure{QStringLiteral("Cannot halve %1.").arg(n), QStringLiteral("odd")};
    return n / 2;
}

TEST(OutcomeTest, CarriesTheValueOrTheFailureWithItsCause) {
    auto even = Half(8);
    ASSERT_TRUE(even);
    EXPECT_EQ(*even, 4);

    auto odd = Half(3);
    ASSERT_FALSE(odd);
    EXPECT_EQ(odd.Why().Text(), QStringLiteral("Cannot halve 3.\nodd"));
    // Half names no icon, so Error is the default.
    EXPECT_EQ(odd.Why().icon, PersonInterface::Icon::Error);
}

TEST(OutcomeTest, TextLeavesOutAnEmptyPart) {
    EXPECT_EQ((Failure{QStringLiteral("Message.")}.Text()), QStringLiteral("Message."));
    EXPECT_EQ((Failure{{}, QStringLiteral("cause")}.Text()), QStringLiteral("cause"));
}

TEST(OutcomeTest, DoneFailsOnlyWithAFailure) {
    Done done;
    EXPECT_TRUE(done);
    Done failed = Failure{QStringLiteral("No.")};
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.Why().message, QStringLiteral("No."));
}

}  // namespace
}  // namespace tavlo
