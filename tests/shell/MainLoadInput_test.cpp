#include <qpa/qwindowsysteminterface.h>
#include <QLineEdit>
#include <QTreeView>

#include "MainWindowFixture.h"
#include "shell/GuiPerson.h"
#include "shell/ui/PathBox.h"

namespace tavlo {
namespace {

using MainWindowLoadTest = test::MainWindowFixture;

// Keys typed while a package loads reach the window only when the load has ended: no
// command may run on a tree half built.
TEST_F(MainWindowLoadTest, KeysTypedDuringALoadWaitUntilItEnds) {
    QStringList roots;
    for (int i = 0; i < 500; ++i) roots << QStringLiteral("Root %1").arg(i);
    ASSERT_TRUE(test::WritePackage(program_.path(), roots));
    Show();
    QLineEdit* typed = PathBox()->lineEdit();
    typed->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return typed->hasFocus(); }));

    // The load lets events run as the window's own person does, painting its progress.
    GuiPerson gui;
    person_.WhenEventsRun([&gui] { gui.ProcessEvents(); });
    // Queued as the window system queues a key press, before the load starts.
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window_->windowHandle(), QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window_->windowHandle(), QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier,
        QStringLiteral("x"));
    const bool loaded = LoadPackage(program_.path());
    const QString typedDuringLoad = typed->text();
    person_.WhenEventsRun({});

    ASSERT_TRUE(loaded);
    EXPECT_EQ(Tree().Count(), 502);
    EXPECT_EQ(typedDuringLoad, "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !typed->text().isEmpty(); }));
    EXPECT_EQ(typed->text(), "x");
}

// New chosen from the menu by keyboard while a package loads runs only once the load has
// ended, so it never clears a tree the loader is still filling.
TEST_F(MainWindowLoadTest, NewChosenDuringALoadRunsAfterIt) {
    QStringList roots;
    for (int i = 0; i < 500; ++i) roots << QStringLiteral("Root %1").arg(i);
    ASSERT_TRUE(test::WritePackage(program_.path(), roots));
    Controller();
    Show();

    GuiPerson gui;
    person_.WhenEventsRun([&gui] { gui.ProcessEvents(); });
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                window_->windowHandle(), type, key, modifiers, text);
    };
    press(Qt::Key_F, Qt::AltModifier, QStringLiteral("f"));  // the File menu,
    press(Qt::Key_N, Qt::NoModifier, QStringLiteral("n"));   // its "&New"
    const bool loaded = LoadPackage(program_.path());
    const int loadedCount = Tree().Count();
    person_.WhenEventsRun({});
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loadedCount, 502);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Tree().Count() == 2; }));
    EXPECT_EQ(window_->Bookmark(), Tree().Root(0));
    EXPECT_EQ(window_->RecycleBin(), Tree().Root(1));
}

}  // namespace
}  // namespace tavlo
