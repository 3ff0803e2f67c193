#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "MainWindowFixture.h"
#include "cli/CliTestSupport.h"
#include "shell/MainCommands.h"
#include "shell/MainController.h"
#include "support/LockingProcess.h"

namespace tavlo::test {
namespace {

// The window with its commands over two packages, and another process made while this
// one holds no package lock, to take locks when told.
class MainPackageLockTest : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(places_.isValid());
        ASSERT_TRUE(WritePackage(first_, {QStringLiteral("Films")}));
        ASSERT_TRUE(WritePackage(second_, {QStringLiteral("Songs")}));
        Controller();
        other_ = std::make_unique<LockingProcess>();
        ASSERT_TRUE(other_->Started());
    }
    void TearDown() override {
        other_.reset();
        MainWindowFixture::TearDown();
    }

    static QString DataFolder(const QString& package) { return package + QStringLiteral("/Tavlo"); }
    bool ShowsRoot(const QString& name) {
        for (int i = 0; i < Tree().RootCount(); ++i)
            if (Tree().Root(i)->Text() == name) return true;
        return false;
    }
    // The window waiting for the package shows who holds it; act runs there, as the
    // person or the other program would meanwhile.
    void WhenWaiting(const QString& package, std::function<void(QWidget& wait)> act) {
        waitSeen_ = false;
        ArmWaitWatch(package, std::move(act));
    }
    void ArmWaitWatch(const QString& package, std::function<void(QWidget& wait)> act) {
        // Runs inside the wait's own event loop; until the wait shows, it looks again.
        QTimer::singleShot(0, [this, package, act = std::move(act)]() mutable {
            QWidget* wait = QApplication::activeModalWidget();
            if (!wait || wait->objectName() != QStringLiteral("frmWaitForPackage"))
                return ArmWaitWatch(package, std::move(act));
            waitSeen_ = true;
            auto* text = wait->findChild<QLabel*>(QStringLiteral("labWaitText"));
            EXPECT_TRUE(text && text->text().startsWith(
                                    QStringLiteral("The package in ") + DataFolder(package) +
                                    QStringLiteral(" is in use by ") + other_->HolderText() + u'.'))
                << (text ? text->text().toStdString() : "no text");
            act(*wait);
        });
    }
    static void Cancel(QWidget& wait) {
        auto* buttons = wait.findChild<QDialogButtonBox*>();
        ASSERT_TRUE(buttons);
        buttons->button(QDialogButtonBox::Cancel)->click();
    }
    // What a real other program finds: tavlo-cli adding a root node.
    static CliRun AddFromOutside(const QString& package, const QString& name) {
        return RunCli({QStringLiteral("add"), package, QString(), name});
    }

    QTemporaryDir places_;
    const QString first_ = places_.filePath(QStringLiteral("first"));
    const QString second_ = places_.filePath(QStringLiteral("second"));
    std::unique_ptr<LockingProcess> other_;
    bool waitSeen_ = false;
};

// The package another program holds is waited for, at start-up and when it is opened,
// and held by the window as soon as the other program lets it go: it then keeps other
// writers out, and the person is told nothing more.
TEST_F(MainPackageLockTest, APackageAnotherProgramHoldsIsHeldOnceItIsFree) {
    for (const bool atStartup : {true, false}) {
        SCOPED_TRACE(atStartup);
        other_.reset();  // before the fork, which would keep its pipe open
        other_ = std::make_unique<LockingProcess>();
        ASSERT_TRUE(other_->Hold(DataFolder(first_)));
        WhenWaiting(first_, [this](QWidget&) { other_->Kill(); });
        if (atStartup)
            EXPECT_TRUE(LoadPackage(first_));
        else
            EXPECT_TRUE(Controller().Packages().Open(first_));
        EXPECT_TRUE(waitSeen_);
        EXPECT_TRUE(package_.HoldsLock());
        EXPECT_TRUE(ShowsRoot(QStringLiteral("Films")));
        const CliRun refused = AddFromOutside(first_, QStringLiteral("FromOutside"));
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.contains(QStringLiteral(" is in use by ")))
            << refused.err.toStdString();
        EXPECT_TRUE(person_.AllShown().empty()) << person_.Texts().join(u'|').toStdString();
        Action("mnuNew")->trigger();  // lets the package go for the next round
    }
}

// A person who stops waiting sees the package at once. The window takes it as soon as
// the other program lets it go, and a save asks before it replaces what another program
// wrote meanwhile: No keeps that program's node on disk, Yes writes what the window shows.
TEST_F(MainPackageLockTest, StoppingTheWaitShowsThePackageAndASaveAsksBeforeReplacingAChange) {
    for (const auto answer : {PersonInterface::No, PersonInterface::Yes}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(WritePackage(first_, {QStringLiteral("Films")}));
        other_.reset();  // before the fork, which would keep its pipe open
        other_ = std::make_unique<LockingProcess>();
        ASSERT_TRUE(other_->Hold(DataFolder(first_)));
        WhenWaiting(first_, Cancel);
        EXPECT_TRUE(LoadPackage(first_));
        EXPECT_TRUE(waitSeen_);
        EXPECT_TRUE(ShowsRoot(QStringLiteral("Films")));
        EXPECT_FALSE(package_.HoldsLock());

        other_->Kill();
        // Another program writes the package before the window takes it.
        ASSERT_EQ(AddFromOutside(first_, QStringLiteral("FromOutside")).exitCode, 0);
        ASSERT_TRUE(RunEventsUntil([this] { return package_.HoldsLock(); }));

        person_.Answer(answer);
        EXPECT_EQ(Controller().Packages().SavePackage(false), answer == PersonInterface::Yes);
        ASSERT_EQ(person_.AllShown().size(), 1u) << person_.Texts().join(u'|').toStdString();
        EXPECT_TRUE(person_.AllShown()[0].question);
        EXPECT_EQ(person_.AllShown()[0].text,
                  QStringLiteral("The package in ") + DataFolder(first_) +
                      QStringLiteral(" has been changed by another program since Tavlo read "
                                     "it.\nReplace the other program's change with what this "
                                     "window shows?"));
        EXPECT_EQ(NodeNames(ShowJson(first_)).contains(QStringLiteral("FromOutside")),
                  answer == PersonInterface::No);
        // What the window saved is its own: the next save has nothing to ask.
        if (answer == PersonInterface::Yes) {
            EXPECT_TRUE(Controller().Packages().SavePackage(false));
            EXPECT_EQ(person_.AllShown().size(), 1u) << person_.Texts().join(u'|').toStdString();
        }
        person_.ClearTexts();
        Action("mnuNew")->trigger();  // lets the package go for the next round
    }
}

// Where no lock can be made at all (here a folder stands in the lock file's place; a
// read-only medium does the same), the package opens without a word about other
// programs, and a save says why it fails.
TEST_F(MainPackageLockTest, APackageThatCannotBeLockedOpensQuietlyAndItsSaveSaysWhy) {
    ASSERT_TRUE(QDir(DataFolder(first_)).mkdir(QStringLiteral(".tavlo.lock")));
    EXPECT_TRUE(LoadPackage(first_));
    EXPECT_TRUE(person_.AllShown().empty()) << person_.Texts().join(u'|').toStdString();
    EXPECT_TRUE(ShowsRoot(QStringLiteral("Films")));

    EXPECT_FALSE(Controller().Packages().SavePackage(false));
    ASSERT_EQ(person_.Headlines(), QStringList{QStringLiteral("Data Save Erro!")});
    EXPECT_TRUE(person_.LastText().contains(QStringLiteral("The package in ") + DataFolder(first_) +
                                            QStringLiteral(" cannot be locked: ")))
        << person_.LastText().toStdString();
}

TEST_F(MainPackageLockTest, TheShownPackageKeepsOtherProgramsOutUntilAnotherIsOpened) {
    ASSERT_TRUE(LoadPackage(first_));  // as at start-up
    EXPECT_FALSE(other_->CanLock(DataFolder(first_)));

    ASSERT_TRUE(Controller().Packages().Open(second_));
    EXPECT_TRUE(other_->CanLock(DataFolder(first_)));
    EXPECT_FALSE(other_->CanLock(DataFolder(second_)));

    // Opening the shown package again still holds it.
    ASSERT_TRUE(Controller().Packages().Open(second_));
    EXPECT_FALSE(other_->CanLock(DataFolder(second_)));

    Action("mnuNew")->trigger();
    EXPECT_TRUE(other_->CanLock(DataFolder(second_)));
    EXPECT_FALSE(QFileInfo::exists(DataFolder(second_) + QStringLiteral("/.tavlo.lock")));
    EXPECT_TRUE(person_.Texts().isEmpty());
}

}  // namespace
}  // namespace tavlo::test
