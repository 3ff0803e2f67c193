#include "shell/Splash.h"

#include <gtest/gtest.h>
#include <QProgressBar>
#include <stdexcept>

namespace tavlo {
namespace {

TEST(Splash, LoadsOnceWhileShownThenCloses) {
    int loads = 0;
    bool shownWhileLoading = false;
    TfrmSplash* splashSeen = nullptr;
    TfrmSplash splash(QStringLiteral("/data/Songs"), [&] {
        ++loads;
        shownWhileLoading = splashSeen->isVisible();
        splashSeen->ProgressBar()->setValue(60);
    });
    splashSeen = &splash;
    EXPECT_EQ(splash.Run(), TfrmSplash::kLoaded);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(shownWhileLoading);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(splash.ProgressBar()->value(), 60);
}

TEST(Splash, AFailureOfTheLoadIsPassedOnOutsideTheWindow) {
    TfrmSplash splash(QStringLiteral("/data/Songs"), [] { throw std::runtime_error("disk gone"); });
    EXPECT_THROW(splash.Run(), std::runtime_error);
    EXPECT_FALSE(splash.isVisible());
}

}  // namespace
}  // namespace tavlo
