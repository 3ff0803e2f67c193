#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/AtomicFile.h"
#include "storage/SaveCommit.h"

namespace tavlo {
namespace {

class SaveCommitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Write("Data.mdb", "old data");
        Write("TData.fam", "old outline");
        Write("operateinfo", "old info");
    }
    void TearDown() override { SetFileFaultHook({}); }

    void Write(const QString& name, const QByteArray& content) {
        ASSERT_TRUE(WriteFileAtomically(dir.filePath(name), content));
    }
    QByteArray Read(const QString& name) const {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void Stage(SaveCommit& commit) {
        for (const auto& e : entries)
            ASSERT_TRUE(WriteFileAtomically(commit.StagedPath(e.name), "new " + e.name.toUtf8()));
    }
    QStringList Files() const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir dir;
    const QList<SaveCommit::Entry> entries{
        {"Data.mdb", true}, {"TData.fam", true}, {"operateinfo", false}};
};

TEST_F(SaveCommitTest, CommitPutsNewFilesInPlaceAndOldOnesAsBackups) {
    SaveCommit commit(dir.path());
    Stage(commit);
    ASSERT_TRUE(commit.Commit(entries));
    EXPECT_EQ(Read("Data.mdb"), "new Data.mdb");
    EXPECT_EQ(Read("~Data.mdb"), "old data");
    EXPECT_EQ(Read("TData.fam"), "new TData.fam");
    EXPECT_EQ(Read("~TData.fam"), "old outline");
    EXPECT_EQ(Read("operateinfo"), "new operateinfo");
    EXPECT_EQ(Files(),
              (QStringList{"Data.mdb", "TData.fam", "operateinfo", "~Data.mdb", "~TData.fam"}));
}

TEST_F(SaveCommitTest, UncommittedStagingIsDroppedAtRecovery) {
    SaveCommit commit(dir.path());
    Stage(commit);
    SaveCommit::Recover(dir.path());
    EXPECT_EQ(Read("Data.mdb"), "old data");
    EXPECT_EQ(SaveCommit::EffectivePath(dir.path(), "Data.mdb"), dir.filePath("Data.mdb"));
    EXPECT_EQ(Files(), (QStringList{"Data.mdb", "TData.fam", "operateinfo"}));
}

TEST_F(SaveCommitTest, FailingMarkerLeavesTheOldPackage) {
    SaveCommit commit(dir.path());
    Stage(commit);
    SetFileFaultHook([](FileStep step, const QString& path) {
        return step == FileStep::Write && path.endsWith("save-commit.tavlo");
    });
    EXPECT_FALSE(commit.Commit(entries));
    SetFileFaultHook({});
    EXPECT_EQ(Read("Data.mdb"), "old data");
    EXPECT_EQ(Files(), (QStringList{"Data.mdb", "TData.fam", "operateinfo"}));
}

// An interruption after any rename of a committed save: readers see the new set
// already, and recovery finishes it.
TEST_F(SaveCommitTest, InterruptedCommitIsFinishedByRecovery) {
    for (int failAt = 1; failAt <= 5; ++failAt) {
        SetUp();
        for (const char* name : {"~Data.mdb", "~TData.fam"}) QFile::remove(dir.filePath(name));
        SaveCommit commit(dir.path());
        Stage(commit);
        int renames = 0;
        SetFileFaultHook([&](FileStep step, const QString& path) {
            return step == FileStep::Rename && !path.endsWith("save-commit.tavlo") &&
                   ++renames == failAt;
        });
        EXPECT_FALSE(commit.Commit(entries)) << failAt;
        SetFileFaultHook({});
        for (const auto& e : entries) {
            QFile effective(SaveCommit::EffectivePath(dir.path(), e.name));
            ASSERT_TRUE(effective.open(QIODevice::ReadOnly)) << failAt;
            EXPECT_EQ(effective.readAll(), "new " + e.name.toUtf8()) << failAt;
        }
        SaveCommit::Recover(dir.path());
        EXPECT_EQ(Read("Data.mdb"), "new Data.mdb") << failAt;
        EXPECT_EQ(Read("~Data.mdb"), "old data") << failAt;
        EXPECT_EQ(Read("TData.fam"), "new TData.fam") << failAt;
        EXPECT_EQ(Read("~TData.fam"), "old outline") << failAt;
        EXPECT_EQ(Read("operateinfo"), "new operateinfo") << failAt;
        EXPECT_EQ(Files().size(), 5) << Files().join(",").toStdString();
    }
}

}  // namespace
}  // namespace tavlo
