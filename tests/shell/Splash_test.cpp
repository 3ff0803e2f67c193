/*
 * Checks the splash window, which carries out a load handed to it while it is showing. Run()
 * returns only after the load was called and the window has closed; it gives kLoaded, or passes
 * the load's exception on to its caller.
 */
#include "shell/Splash.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QTimer>
#include <stdexcept>

namespace tavlo {
namespace {

TEST(Splash, LoadsOnceWhileShownThenCloses) {
    int loads = 0;
    bool shownWhileLoading = false;
    // The load is written before the splash exists, so it reaches the window through this pointer.
    // It must be set before Run(), which starts the load.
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

TEST(Splash, EscapeDoesNotCloseItBeforeTheLoad) {
    int loads = 0;
    bool shownWhileLoading = false;
    TfrmSplash* splashSeen = nullptr;
    TfrmSplash splash(QStringLiteral("/data/Songs"), [&] {
        ++loads;
        shownWhileLoading = splashSeen->isVisible();
    });
    splashSeen = &splash;
    // Pressed once the window shows, before the load is due.
    QTimer::singleShot(0, &splash, [&] {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&splash, &escape);
    });
    EXPECT_EQ(splash.Run(), TfrmSplash::kLoaded);
    // The key press neither skips the load nor makes it run twice.
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(shownWhileLoading);
}

TEST(Splash, AFailureOfTheLoadIsPassedOnOutsideTheWindow) {
    TfrmSplash splash(QStringLiteral("/data/Songs"), [] { throw std::runtime_error("disk gone"); });
    EXPECT_THROW(splash.Run(), std::runtime_error);
    // The window must be closed even when the load throws.
    EXPECT_FALSE(splash.isVisible());
}

}  // namespace
}  // namespace tavlo
