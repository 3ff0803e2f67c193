/*
 * Checks that help opens the manual from the program folder, that the person is told when this
 * fails, and that F1 leads there from a widget. The program folder is a temporary one, so the
 * manual exists only after InstallManual. RecordingOpener stands in for the web browser: it keeps
 * the addresses it is asked to open and reports success or failure as succeeds says.
 */
#include "shell/Help.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "ShellTestSupport.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

using test::RecordingOpener;

class HelpTest : public ::testing::Test {
  protected:
    void InstallManual() {
        ASSERT_TRUE(QDir(program_.path()).mkdir("manual"));
        QFile manual(manualPath_);
        ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
        manual.write("<html></html>");
    }

    // Members are initialised in the order of declaration, so program_ has to stay above the two
    // that take its path.
    QTemporaryDir program_;
    test::ScopedProgramFolder folder_{program_.path()};
    QString manualPath_ = program_.path() + "/manual/index.html";
    test::ScriptedPerson person_;
    RecordingOpener opener_;
};

TEST_F(HelpTest, OpensTheManualBesideTheProgram) {
    InstallManual();
    EXPECT_EQ(ManualPath(), manualPath_);
    EXPECT_TRUE(OpenHelp(person_, opener_.Get()));
    ASSERT_EQ(opener_.opened.size(), 1u);
    EXPECT_EQ(opener_.opened[0], QUrl::fromLocalFile(manualPath_));
    EXPECT_TRUE(person_.AllShown().empty());
}

TEST_F(HelpTest, MissingManualIsReported) {
    EXPECT_FALSE(OpenHelp(person_, opener_.Get()));
    // The file is looked for first, so the opener is not called at all.
    EXPECT_TRUE(opener_.opened.empty());
    ASSERT_EQ(person_.AllShown().size(), 1u);
    EXPECT_EQ(person_.LastText(), "Cannot find help file[" + manualPath_ +
                                      "].Please check whether the program is installed "
                                      "completely!");
    EXPECT_EQ(person_.AllShown()[0].icon, PersonInterface::Icon::Error);
}

TEST_F(HelpTest, ManualThatNothingCanOpenIsReported) {
    InstallManual();
    opener_.succeeds = false;
    EXPECT_FALSE(OpenHelp(person_, opener_.Get()));
    EXPECT_EQ(opener_.opened.size(), 1u);
    ASSERT_EQ(person_.AllShown().size(), 1u);
    EXPECT_EQ(person_.LastText(), "Cannot open help file[" + manualPath_ +
                                      "].Please check whether a web browser is installed!");
    EXPECT_EQ(person_.AllShown()[0].icon, PersonInterface::Icon::Error);
}

TEST_F(HelpTest, F1AnywhereOpensTheManualAndGoesNoFurther) {
    InstallManual();
    THelpKeyFilter filter(person_, opener_.Get());
    // Installed on the application, the filter gets events before the widget they are meant for.
    qApp->installEventFilter(&filter);
    QLineEdit edit;
    edit.show();
    QTest::keyClick(&edit, Qt::Key_F1);
    QTest::keyClick(&edit, Qt::Key_A);
    qApp->removeEventFilter(&filter);
    EXPECT_EQ(opener_.opened.size(), 1u);
    // Only the other key reached the widget.
    EXPECT_EQ(edit.text(), "a");
}

TEST_F(HelpTest, HoldingF1DownOpensTheManualOnce) {
    InstallManual();
    THelpKeyFilter filter(person_, opener_.Get());
    QObject target;
    QKeyEvent first(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // The last argument marks the press as an auto-repeat. It is swallowed like the first press
    // but opens nothing, while the release is passed on.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier, QString(), true);
    QKeyEvent released(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    EXPECT_TRUE(filter.eventFilter(&target, &first));
    EXPECT_TRUE(filter.eventFilter(&target, &repeated));
    EXPECT_FALSE(filter.eventFilter(&target, &released));
    EXPECT_EQ(opener_.opened.size(), 1u);
}

}  // namespace
}  // namespace tavlo
