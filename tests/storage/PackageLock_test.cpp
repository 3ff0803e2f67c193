/*
 * Checks that a package folder is locked against other processes while several holders inside one
 * process may share it. A helper process plays the rival: it holds the lock, tries to take it, or
 * is killed while holding it. Locks are scoped objects, so the inner blocks decide when one is
 * released, and the presence of the lock file is checked around them.
 */
#include "storage/PackageLock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "storage/StorageTestSupport.h"
#include "support/LockingProcess.h"

namespace tavlo {
namespace {

using test::LockingProcess;

// A data folder, and another process ready to take its lock; made before this process
// locks anything.
class PackageLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir().mkpath(data_));
        ASSERT_TRUE(other_.Started());
    }

    bool LockFileExists() const { return QFileInfo::exists(lockFile_); }

    // The order of these members matters: the data path is built from the temporary folder and the
    // lock file path from the data path, and members are initialised in the order of declaration.
    QTemporaryDir dir_;
    const QString data_ = dir_.filePath(QStringLiteral("Tavlo"));
    const QString lockFile_ = data_ + QStringLiteral("/.tavlo.lock");
    LockingProcess other_;
};

TEST_F(PackageLockTest, AnotherProcessKeepsThisOneOutAndIsNamed) {
    ASSERT_TRUE(other_.Hold(data_));
    const PackageLock lock(data_);
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_TRUE(lock.HeldByAnother());
    EXPECT_EQ(lock.Holder(), other_.HolderText());
    EXPECT_EQ(lock.RefusalText(data_),
              "The package in " + data_ + " is in use by " + other_.HolderText() + ".");
    EXPECT_TRUE(lock.Holder().contains(QStringLiteral("process %1 ").arg(other_.Pid())));
    EXPECT_TRUE(LockFileExists());  // still the other process's
}

TEST_F(PackageLockTest, ThisProcessKeepsAnotherOutUntilItLetsGo) {
    {
        const PackageLock lock(data_);
        ASSERT_TRUE(lock.IsLocked());
        EXPECT_TRUE(lock.Holder().isEmpty());
        EXPECT_TRUE(LockFileExists());
        // The helper has to do this check, because a second attempt from this process would
        // succeed by sharing.
        EXPECT_FALSE(other_.CanLock(data_));
    }
    EXPECT_FALSE(LockFileExists());
    EXPECT_TRUE(other_.CanLock(data_));
}

TEST_F(PackageLockTest, ALockLeftByAKilledProcessIsTakenOver) {
    ASSERT_TRUE(other_.Hold(data_));
    // Killing gives the helper no chance to clean up, so its lock file stays behind. The next lock
    // must see that the holder is gone and not be stopped by the mere file.
    other_.Kill();
    ASSERT_TRUE(LockFileExists());
    {
        const PackageLock lock(data_);
        EXPECT_TRUE(lock.IsLocked()) << lock.Holder().toStdString();
    }
    EXPECT_FALSE(LockFileExists());
}

// The window holds the package while its save takes it once more, perhaps through
// another spelling of the folder; only the last holder lets it go.
TEST_F(PackageLockTest, TakenAgainInThisProcessUntilTheLastHolderGoes) {
    // Held by pointer so that it can be released in the middle of the test, after the two inner
    // locks have gone.
    auto outer = std::make_unique<PackageLock>(data_);
    ASSERT_TRUE(outer->IsLocked());
    const QString otherSpelling = dir_.filePath(QStringLiteral("Tavlo/../Tavlo/"));
    {
        const PackageLock inner(otherSpelling);
        EXPECT_TRUE(inner.IsLocked()) << inner.Holder().toStdString();
        const PackageLock third(data_);
        EXPECT_TRUE(third.IsLocked());
    }
    EXPECT_TRUE(LockFileExists());
    EXPECT_FALSE(other_.CanLock(data_));
    outer.reset();
    EXPECT_FALSE(LockFileExists());
    EXPECT_TRUE(other_.CanLock(data_));
}

TEST_F(PackageLockTest, ThreadsOfOneProcessShareTheLock) {
    // Refusals are counted in an atomic and compared after the join, so the threads share no other
    // result. Each of the 1600 locks is a temporary released at once, so the number of holders can
    // keep falling to zero and rising again while other threads take the lock.
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i)
                if (!PackageLock(data_).IsLocked()) ++refused;
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(refused, 0);
    EXPECT_FALSE(LockFileExists());
    EXPECT_TRUE(other_.CanLock(data_));
}

TEST_F(PackageLockTest, PackagesAreLockedEachOnItsOwn) {
    const QString second = dir_.filePath(QStringLiteral("second/Tavlo"));
    ASSERT_TRUE(QDir().mkpath(second));
    ASSERT_TRUE(other_.Hold(second));
    const PackageLock first(data_);
    EXPECT_TRUE(first.IsLocked());
    EXPECT_FALSE(PackageLock(second).IsLocked());
}

TEST_F(PackageLockTest, AFolderThatCannotHoldTheLockGivesTheReason) {
    const QString missing = dir_.filePath(QStringLiteral("missing/Tavlo"));
    // When no lock can be made at all, Holder carries the reason instead of a process, and
    // HeldByAnother tells the two kinds of refusal apart.
    const PackageLock none(missing);
    EXPECT_FALSE(none.IsLocked());
    EXPECT_FALSE(none.HeldByAnother());
    EXPECT_EQ(none.RefusalText(missing),
              "The package in " + missing + " cannot be locked: " + none.Holder());
    EXPECT_EQ(none.Holder(), qt_error_string(ENOENT) + QStringLiteral(" (") + missing +
                                 QStringLiteral("/.tavlo.lock)"));

    const test::ReadOnlyFolder readOnly(data_);
    // Where the folder cannot be made read-only the lock would succeed, so the rest is skipped.
    // The checks above have already run by then.
    if (!readOnly.Active()) GTEST_SKIP() << "cannot make a read-only folder here";
    const PackageLock refused(data_);
    EXPECT_FALSE(refused.IsLocked());
    EXPECT_TRUE(refused.Holder().endsWith(QStringLiteral(" (") + lockFile_ + u')'))
        << refused.Holder().toStdString();
    EXPECT_FALSE(refused.Holder().startsWith(QStringLiteral(" (")));  // a reason comes first
    EXPECT_FALSE(LockFileExists());
}

}  // namespace
}  // namespace tavlo
