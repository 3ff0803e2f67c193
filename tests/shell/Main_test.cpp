/*
 * Drives a real main window over a temporary program folder and checks its caption, hints,
 * closing, password question, second start, menu items and progress bar. The fixture answers for
 * the tray and for the person typing a password, through callbacks that read its members each time
 * they are called. A test therefore sets those members, acts on the window, and then reads
 * visibility, hint text, recorded messages or the count of Closed signals. Second starts are
 * played inside the same process, by another guard over the same two folders.
 */
#include "shell/Main.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTreeView>

#include "MainWindowFixture.h"
#include "ShellTestSupport.h"
#include "shell/Winsyssingleinstance.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

using test::RunEventsUntil;

class MainWindowTest : public test::MainWindowFixture {
  protected:
    // The base set-up comes first because it creates the window that the spy and both callbacks
    // attach to. The tray check set here replaces the base one, which always reports a tray.
    void SetUp() override {
        MainWindowFixture::SetUp();
        closed_ = std::make_unique<QSignalSpy>(window_.get(), &TfrmMain::Closed);
        window_->SetTrayCheck([this] { return trayShown_; });
        window_->SetPasswordAsker([this](const QString&) -> std::optional<QString> {
            ++passwordQuestions_;
            return passwordAnswer_;
        });
    }
    // The spy goes first, while the window it watches still exists.
    void TearDown() override {
        closed_.reset();
        MainWindowFixture::TearDown();
    }

    std::unique_ptr<QSignalSpy> closed_;
    bool trayShown_ = true;
    int passwordQuestions_ = 0;
    // Empty by default, which stands for a cancelled question.
    std::optional<QString> passwordAnswer_;
};

TEST_F(MainWindowTest, CaptionAndHintFollowTheOpenPackage) {
    EXPECT_EQ(window_->windowTitle(), "Tavlo 1.2-[" + program_.path() + "]");
    // The trailing slash is dropped in the caption: "/data/Songs/" is shown as "/data/Songs".
    package_.SetFolder(QStringLiteral("/data/Songs/"));
    EXPECT_EQ(window_->windowTitle(), "Tavlo 1.2-[/data/Songs]");
    // Nobody could read a hint while the window is hidden.
    EXPECT_EQ(window_->Hint(), "");
    window_->ShowMainWindow(false);
    // The folder has to change after the window is shown, since the change made while it was
    // hidden left no hint behind.
    package_.SetFolder(QStringLiteral("/data/Films"));
    EXPECT_EQ(window_->windowTitle(), "Tavlo 1.2-[/data/Films]");
    EXPECT_EQ(window_->Hint(), "Current opened data package folder path:/data/Films");
}

TEST_F(MainWindowTest, TheFirstSelectionTellsWhichPackageIsOpen) {
    ASSERT_TRUE(test::WritePackage(program_.path(), {"Films", "Songs"}));
    ASSERT_TRUE(LoadPackage(program_.path()));
    EXPECT_TRUE(person_.Texts().isEmpty());
    window_->ShowMainWindow(false);
    QTreeView* tree = View();
    tree->setCurrentIndex(tree->model()->index(0, 0));
    EXPECT_EQ(window_->Hint(), "Current opened data package folder path:" + program_.path());
    tree->setCurrentIndex(tree->model()->index(1, 0));
    // The second selection must replace the package hint with some other text; which text is left
    // open here.
    EXPECT_NE(window_->Hint(), "Current opened data package folder path:" + program_.path());
    EXPECT_FALSE(window_->Hint().isEmpty());
}

// The program folder holds no package until the first save: the window shows a new,
// empty package with its Bookmark and Recycle Bin, and says nothing.
TEST_F(MainWindowTest, StartedWithoutAPackageShowsANewEmptyOne) {
    ASSERT_TRUE(LoadPackage(program_.path()));
    EXPECT_TRUE(person_.AllShown().empty()) << person_.Texts().join('\n').toStdString();
    const QAbstractItemModel* model = View()->model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, 0).data().toString(), "Bookmark");
    EXPECT_EQ(model->index(1, 0).data().toString(), "Recycle Bin");
    EXPECT_TRUE(window_->RecycleBin());
    EXPECT_TRUE(window_->Bookmark());
}

// One way of closing the window: exitRequested picks RequestExit over a plain close, and closes
// tells whether the Closed signal must follow.
struct CloseCase {
    const char* name;
    bool trayShown;
    bool exitRequested;
    bool closes;
};

class MainWindowCloseTest : public MainWindowTest,
                            public ::testing::WithParamInterface<CloseCase> {};

// The window ends up hidden in all four cases, so only the signal count tells hiding from
// quitting. With a tray and a plain close the count stays 0; without a tray the same close gives
// 1.
TEST_P(MainWindowCloseTest, ClosingHidesUnlessExitIsRequestedOrThereIsNoTray) {
    trayShown_ = GetParam().trayShown;
    window_->ShowMainWindow(false);
    if (GetParam().exitRequested)
        window_->RequestExit();
    else
        window_->close();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(closed_->count(), GetParam().closes ? 1 : 0);
}

// The name field becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MainWindowCloseTest,
                         ::testing::Values(CloseCase{"CloseButtonHidesToTray", true, false, false},
                                           CloseCase{"ExitQuits", true, true, true},
                                           CloseCase{"NoTrayCloseQuits", false, false, true},
                                           CloseCase{"NoTrayExitQuits", false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, AHiddenWindowAsksForThePasswordBeforeShowingAgain) {
    package_.SetPassword(QStringLiteral("Right1"));
    // Passing false shows the window without a question even though a password is set; the total
    // of three questions further down depends on that.
    window_->ShowMainWindow(false);
    window_->close();
    ASSERT_FALSE(window_->isVisible());

    passwordAnswer_ = std::nullopt;
    window_->ShowMainWindow(true);
    EXPECT_FALSE(window_->isVisible());

    passwordAnswer_ = QStringLiteral("Wrong1");
    window_->ShowMainWindow(true);
    EXPECT_FALSE(window_->isVisible());
    // The list holds this message alone, which also proves that the cancelled attempt before it
    // said nothing.
    EXPECT_EQ(person_.Texts(), QStringList({"You have entered an invalid password!"}));

    passwordAnswer_ = QStringLiteral("Right1");
    window_->ShowMainWindow(true);
    EXPECT_TRUE(window_->isVisible());
    // One question each for the cancelled, the wrong and the right answer.
    EXPECT_EQ(passwordQuestions_, 3);

    // Shown already: nothing to verify.
    window_->ShowMainWindow(true);
    EXPECT_EQ(passwordQuestions_, 3);
}

class MainWindowSecondStartTest : public MainWindowTest {
  protected:
    // Gives the window a claimed guard; the returned pointer stays valid with the window.
    TWinSysSingleInstance* AdoptGuard() {
        auto guard = std::make_unique<TWinSysSingleInstance>(program_.path(), runtime_.path());
        EXPECT_TRUE(guard->Claim());
        // The raw pointer is taken before the move, which leaves the local owner empty.
        TWinSysSingleInstance* kept = guard.get();
        window_->AdoptSingleInstance(std::move(guard));
        return kept;
    }
    // Claims with a temporary guard over the same two folders, gone again when the statement ends.
    // False means that the adopted guard already holds the claim.
    bool StartAgain() { return TWinSysSingleInstance(program_.path(), runtime_.path()).Claim(); }

    // Shared by both guards. TearDown destroys the window before this folder is removed.
    QTemporaryDir runtime_;
};

TEST_F(MainWindowSecondStartTest, ASecondStartShowsTheHiddenWindow) {
    AdoptGuard();
    // Without this call a second start leaves the window hidden, as the next test shows.
    window_->SetStartupComplete();
    window_->ShowMainWindow(false);
    window_->close();
    ASSERT_FALSE(window_->isVisible());
    EXPECT_FALSE(StartAgain());
    // The request arrives through the event loop, so the window is not expected to be visible as
    // soon as the claim fails.
    EXPECT_TRUE(RunEventsUntil([&] { return window_->isVisible(); }));
}

TEST_F(MainWindowSecondStartTest, ASecondStartDuringStartupLeavesTheWindowToStartup) {
    QSignalSpy asked(AdoptGuard(), &TWinSysSingleInstance::ShowRequested);
    EXPECT_FALSE(StartAgain());
    // Waiting for the signal proves that the request came in. Without it the visibility check
    // could pass merely because nothing had been delivered yet.
    ASSERT_TRUE(asked.wait(5000));
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(MainWindowTest, HelpMenuOpensTheManual) {
    // No manual in this program folder: the person is told where it was looked for.
    auto* help = window_->findChild<QAction*>(QStringLiteral("mnuTavloHelp"));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), "Tavlo Help");
    help->trigger();
    ASSERT_EQ(person_.Texts().size(), 1);
    // Only the beginning is compared, up to the program folder; the rest of the path may vary.
    EXPECT_TRUE(person_.LastText().startsWith("Cannot find help file[" + program_.path()));
    auto* about = window_->findChild<QAction*>(QStringLiteral("mnuAbout"));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), "About Tavlo...");
}

TEST_F(MainWindowTest, MenuHintsGoToTheHintPanel) {
    QStatusTipEvent tip(QStringLiteral("Exit program"));
    // A QMainWindow by default puts such a tip into its status bar as a temporary message, which
    // would hide the ordinary widgets there. The empty currentMessage shows that the window
    // handles the tip itself.
    QApplication::sendEvent(window_.get(), &tip);
    EXPECT_EQ(window_->Hint(), "Exit program");
    EXPECT_TRUE(window_->statusBar()->currentMessage().isEmpty());
    // With no menu open (the item's menu closed), the empty hint that follows clears the
    // panel; nothing covers the progress bar meanwhile.
    QStatusTipEvent none{QString()};
    QApplication::sendEvent(window_.get(), &none);
    EXPECT_EQ(window_->Hint(), QString());
    EXPECT_TRUE(window_->statusBar()->currentMessage().isEmpty());
}

TEST_F(MainWindowTest, TheProgressBarShowsOnlyWhileWorkMovesIt) {
    // A child widget never counts as visible while its window is hidden, so the window must be
    // shown before the bar is checked.
    Show();
    QProgressBar* bar = window_->ProgressBar();
    EXPECT_FALSE(bar->isVisible());
    // Both ends of the range, 0 and 100, hide the bar, and the values between show it. The step
    // from 100 to 30 checks that a finished bar comes back for the next piece of work.
    const struct {
        int position;
        bool shown;
    } steps[] = {{0, false},   {1, true},  {57, true}, {99, true},
                 {100, false}, {30, true}, {0, false}};
    for (const auto& step : steps) {
        bar->setValue(step.position);
        EXPECT_EQ(bar->isVisible(), step.shown) << step.position;
    }
}

}  // namespace
}  // namespace tavlo
