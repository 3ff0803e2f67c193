#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "shell/GuiPerson.h"
#include "shell/Splash.h"

namespace tavlo {
namespace {

// The box that the person's next message or question opens, as it opens: its owner, then
// closed by its first button so that the call returns.
struct BoxSeen {
    QPointer<QWidget> owner;
    bool seen = false;
    QStringList onTopShown;  // the windows on top of all others shown beside the box
};

void WatchForTheNextBox(BoxSeen& seen) {
    // Runs inside the box's own event loop, once the box is the modal window.
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen.seen = true;
        seen.owner = box->parentWidget();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && (window->windowFlags() & Qt::WindowStaysOnTopHint))
                seen.onTopShown << window->objectName();
        box->buttons().first()->click();
    });
}

// A message or question asked while a modal window (the find window, the wizard) is in
// front belongs to that window, so it opens over it instead of behind it; with none, it
// belongs to the main window.
TEST(GuiPersonTest, BoxesBelongToTheModalWindowInFront) {
    QWidget main;
    main.show();
    GuiPerson person;
    person.SetParentWindow(&main);

    const auto askAndTell = [&](QWidget* expected) {
        BoxSeen told;
        WatchForTheNextBox(told);
        person.Tell(QStringLiteral("Find completed"), PersonInterface::Icon::Information);
        EXPECT_TRUE(told.seen);
        EXPECT_EQ(told.owner, expected);
        BoxSeen asked;
        WatchForTheNextBox(asked);
        person.Ask(QStringLiteral("Copy failed"), PersonInterface::Icon::Error,
                   PersonInterface::Abort | PersonInterface::Retry | PersonInterface::Ignore,
                   PersonInterface::Retry);
        EXPECT_TRUE(asked.seen);
        EXPECT_EQ(asked.owner, expected);
    };
    askAndTell(&main);

    QDialog wizard(&main);
    wizard.setWindowModality(Qt::ApplicationModal);
    wizard.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &wizard);
    askAndTell(&wizard);
}

// The splash stays on top of every window while the package loads at start. A message or
// question of the load (another program holds the package, the outline is damaged) shows
// with the splash set aside, never behind it, and the splash is back afterwards.
TEST(GuiPersonTest, MessagesDuringTheLoadAreNotHiddenBehindTheSplash) {
    GuiPerson person;
    BoxSeen told;
    BoxSeen asked;
    bool splashBackBetween = false;
    TfrmSplash* shown = nullptr;
    TfrmSplash splash(QStringLiteral("/packages/films"), [&] {
        WatchForTheNextBox(told);
        person.Tell(QStringLiteral("The package is in use"), PersonInterface::Icon::Warning);
        splashBackBetween = shown->isVisible();
        WatchForTheNextBox(asked);
        person.Ask(QStringLiteral("Loading Data error! If resume backup data?"),
                   PersonInterface::Icon::Question, PersonInterface::Ok | PersonInterface::Cancel,
                   PersonInterface::Ok);
    });
    shown = &splash;
    person.SetParentWindow(&splash);
    EXPECT_EQ(splash.Run(), TfrmSplash::kLoaded);
    for (const BoxSeen* seen : {&told, &asked}) {
        EXPECT_TRUE(seen->seen);
        EXPECT_TRUE(seen->onTopShown.isEmpty()) << seen->onTopShown.join(u',').toStdString();
        // Not at the hidden splash's edge: in the middle of the screen.
        EXPECT_EQ(seen->owner, nullptr);
    }
    EXPECT_TRUE(splashBackBetween);
}

// Each button of a question has its key, so Alt and its letter answers without the mouse.
TEST(GuiPersonTest, EveryButtonOfAQuestionHasItsKey) {
    QWidget main;
    main.show();
    GuiPerson person;
    person.SetParentWindow(&main);
    const struct {
        PersonInterface::Button button;
        Qt::Key key;
    } cases[] = {{PersonInterface::Abort, Qt::Key_A},
                 {PersonInterface::Retry, Qt::Key_R},
                 {PersonInterface::Ignore, Qt::Key_I}};
    for (const auto& c : cases) {
        QStringList captions;
        // Runs inside the box's own event loop, once the box is the modal window.
        QTimer::singleShot(0, [&captions, &c] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            for (QAbstractButton* button : box->buttons()) captions << button->text();
            // The keys of a window's buttons work while it is the active one.
            box->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(box));
            QTest::keyClick(box, c.key, Qt::AltModifier);
            // The button shows itself pressed before it answers. A box the key did not
            // answer would hold the test; Escape gives up instead.
            const QPointer<QMessageBox> shown(box);
            if (!QTest::qWaitFor([&shown] { return !shown || !shown->isVisible(); }))
                QTest::keyClick(box, Qt::Key_Escape);
        });
        const PersonInterface::Button answer =
            person.Ask(QStringLiteral("Copy failed"), PersonInterface::Icon::Error,
                       PersonInterface::Abort | PersonInterface::Retry | PersonInterface::Ignore,
                       PersonInterface::Retry);
        EXPECT_EQ(answer, c.button) << captions.join(u'|').toStdString();
        for (const QString& caption : captions)
            EXPECT_TRUE(caption.contains(u'&')) << caption.toStdString();
    }
}

}  // namespace
}  // namespace tavlo
