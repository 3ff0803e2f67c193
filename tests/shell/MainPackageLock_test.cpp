#include <QAction>

#include "MainWindowFixture.h"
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
    // The warning that the other process holds the package, and nothing else.
    void ExpectToldTheOtherHolds(const QString& package) {
        ASSERT_EQ(person_.AllShown().size(), 1u) << person_.Texts().join(u'|').toStdString();
        EXPECT_EQ(person_.AllShown()[0].text,
                  QStringLiteral("The package in ") + DataFolder(package) +
                      QStringLiteral(" is in use by ") + other_->HolderText() + u'.');
        EXPECT_EQ(person_.AllShown()[0].icon, PersonInterface::Icon::Warning);
    }

    QTemporaryDir places_;
    const QString first_ = places_.filePath(QStringLiteral("first"));
    const QString second_ = places_.filePath(QStringLiteral("second"));
    std::unique_ptr<LockingProcess> other_;
};

TEST_F(MainPackageLockTest, OpeningAPackageAnotherProgramHoldsTellsWhoAndStillShowsIt) {
    ASSERT_TRUE(other_->Hold(DataFolder(first_)));
    ASSERT_TRUE(Controller().Packages().Open(first_));
    ExpectToldTheOtherHolds(first_);
    EXPECT_EQ(package_.Folder(), first_);
    EXPECT_TRUE(ShowsRoot(QStringLiteral("Films")));
}

TEST_F(MainPackageLockTest, StartingWithAPackageAnotherProgramHoldsTellsWhoAndStillShowsIt) {
    ASSERT_TRUE(other_->Hold(DataFolder(first_)));
    EXPECT_TRUE(LoadPackage(first_));
    ExpectToldTheOtherHolds(first_);
    EXPECT_TRUE(ShowsRoot(QStringLiteral("Films")));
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

    window_->Commands().mnuNew->trigger();
    EXPECT_TRUE(other_->CanLock(DataFolder(second_)));
    EXPECT_FALSE(QFileInfo::exists(DataFolder(second_) + QStringLiteral("/.tavlo.lock")));
    EXPECT_TRUE(person_.Texts().isEmpty());
}

}  // namespace
}  // namespace tavlo::test
