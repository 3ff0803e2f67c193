/*
 * Checks the tray icon object from outside: the menu it offers, the signals it sends for menu
 * choices and mouse clicks, and the tip text it keeps. The fixture holds a fresh tray object, its
 * inner QSystemTrayIcon and a spy on both signals, so a test acts on the icon or menu and then
 * counts signals. Left clicks count only after SetStartupComplete, which also attaches the context
 * menu.
 */
#include "shell/Systrayicon.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>
#include <QSignalSpy>

namespace tavlo {
namespace {

class TrayIconTest : public ::testing::Test {
  protected:
    TQvTrayIcon tray_{QIcon(), QStringLiteral("Tavlo")};
    // Must stay below tray_: members are initialised in order, and the search and both spies need
    // the finished object.
    QSystemTrayIcon* icon_ = tray_.findChild<QSystemTrayIcon*>();
    QSignalSpy show_{&tray_, &TQvTrayIcon::ShowRequested};
    QSignalSpy exit_{&tray_, &TQvTrayIcon::ExitRequested};

    // Emits the icon's own signal by hand, so clicks can be tested on a desktop with no
    // notification area.
    void Click(QSystemTrayIcon::ActivationReason reason) { emit icon_->activated(reason); }
    QAction* Item(int index) { return tray_.Menu()->actions().at(index); }
};

TEST_F(TrayIconTest, MenuOffersShowAndExit) {
    ASSERT_EQ(tray_.Menu()->actions().size(), 2);
    EXPECT_EQ(Item(0)->text(), "Show Tavlo");
    EXPECT_EQ(Item(1)->text(), "E&xit");
}

TEST_F(TrayIconTest, MenuItemsReportTheirCommands) {
    tray_.SetStartupComplete();
    Item(0)->trigger();
    EXPECT_EQ(show_.count(), 1);
    EXPECT_EQ(exit_.count(), 0);
    Item(1)->trigger();
    EXPECT_EQ(show_.count(), 1);
    EXPECT_EQ(exit_.count(), 1);
}

TEST_F(TrayIconTest, ClicksBeforeStartupCompleteDoNothing) {
    ASSERT_NE(icon_, nullptr);
    Click(QSystemTrayIcon::Trigger);
    EXPECT_EQ(show_.count(), 0);
    // No menu to pop up on a right click either.
    EXPECT_EQ(icon_->contextMenu(), nullptr);
}

TEST_F(TrayIconTest, OnlyALeftClickShowsTheWindowOnceStarted) {
    tray_.SetStartupComplete();
    EXPECT_EQ(icon_->contextMenu(), tray_.Menu());
    Click(QSystemTrayIcon::Context);
    Click(QSystemTrayIcon::DoubleClick);
    Click(QSystemTrayIcon::MiddleClick);
    EXPECT_EQ(show_.count(), 0);
    Click(QSystemTrayIcon::Trigger);
    EXPECT_EQ(show_.count(), 1);
    EXPECT_EQ(exit_.count(), 0);
}

TEST_F(TrayIconTest, WithoutANotificationAreaTheIconIsNotShown) {
    // The main window hides itself only where the icon can bring it back.
    if (IsTrayAvailable()) GTEST_SKIP() << "this desktop has a notification area";
    EXPECT_FALSE(tray_.EnsureShown());
    EXPECT_FALSE(icon_->isVisible());
}

TEST(TrayIconTip, LongTipsAreCut) {
    for (const int length : {0, 1, 126, 127, 128, 500}) {
        QString tip;
        // The letters run from a to z and start again, so a tip cut at the wrong end would not
        // match: 128 characters must come back as the first 127.
        for (int i = 0; i < length; ++i) tip += QChar(u'a' + i % 26);
        TQvTrayIcon tray(QIcon(), tip);
        EXPECT_EQ(tray.Tip(), tip.left(127)) << "length " << length;
    }
    TQvTrayIcon tray(QIcon(), QStringLiteral("Tavlo"));
    EXPECT_EQ(tray.Tip(), "Tavlo");
    tray.SetTip(QString(200, u'y'));
    EXPECT_EQ(tray.Tip(), QString(127, u'y'));
}

}  // namespace
}  // namespace tavlo
