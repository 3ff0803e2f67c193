#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "shell/GuiPerson.h"

namespace tavlo {
namespace {

// The box that the person's next message or question opens, as it opens: its owner, then
// closed by its first button so that the call returns.
struct BoxSeen {
    QPointer<QWidget> owner;
    bool seen = false;
};

void WatchForTheNextBox(BoxSeen& seen) {
    // Runs inside the box's own event loop, once the box is the modal window.
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen.seen = true;
        seen.owner = box->parentWidget();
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

}  // namespace
}  // namespace tavlo
