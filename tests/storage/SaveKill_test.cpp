#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QTemporaryDir>

#include "common/AtomicFile.h"
#include "common/ProgramFolder.h"
#include "model/LinkPath.h"
#include "storage/LoadData.h"
#include "storage/ProgramDatabases.h"
#include "storage/SaveData.h"
#include "storage/StorageTestSupport.h"
#include "support/PackageFixture.h"
#include "support/ScriptedPerson.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::AddLink;
using test::BuildTree;
using test::DescribeTreeWithLinks;

// Link paths no file of an encrypted package may hold in the clear.
#define OLD_SECRET "/private/old-secret-path.txt"
#define NEW_SECRET "/private/new-secret-path.txt"

constexpr int kKilled = 42;  // the exit status of a save stopped by the test

// The steps after which a killed save leaves something new on disk.
bool ChangesTheFolder(FileStep step) {
    return step == FileStep::Rename || step == FileStep::Sync || step == FileStep::SyncFolder ||
           step == FileStep::Link || step == FileStep::Remove;
}

// A save killed before each step that changes the package folder, in turn: every rename,
// fsync, hard link and removal. After each, a reader and then a writer see the complete
// old package or the complete new one, both the same, and an encrypted package has
// no link path in the clear anywhere, neither in its folder nor in the temporary folder.
class SaveKilledAtEachStep : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        SetProgramFolder(program_.path());
        EnsureTemplateDatabase(program_.path());
        BuildTree(old_, {"Work", "\tMemo|Local OR LAN|" OLD_SECRET, "Bookmark|Book Mark|",
                         "Recycle Bin|Recycle Station|"});
        // Every link moves to another absolute index, so a mix of versions would show.
        BuildTree(new_,
                  {"Aardvark|Local OR LAN|" NEW_SECRET, "Work", "\tMemo|Local OR LAN|" OLD_SECRET,
                   "Bookmark|Book Mark|", "Recycle Bin|Recycle Station|"});
        pkg_.WriteRows({});
        if (Encrypted()) test::EncryptDatabase(pkg_.File("Data.mdb"), "secret");
        // Two saves, so that the backups exist and are replaced too.
        ASSERT_TRUE(TQvSaveData(old_, pkg_.Folder(), InPlace()).WritePackage());
        ASSERT_TRUE(TQvSaveData(old_, pkg_.Folder(), InPlace()).WritePackage());
    }
    void TearDown() override { SetFileFaultHook({}); }
    bool Encrypted() const { return GetParam(); }
    QString Password() const { return Encrypted() ? QStringLiteral("secret") : QString(); }
    TQvSaveData::Source InPlace() const { return {pkg_.Folder(), Password()}; }

    // Saves the new tree in a child process that ends before the given step; the exit
    // status, kKilled when it was stopped.
    int SaveStoppedAt(int stopAt) {
        const pid_t child = fork();
        if (child == 0) {
            qputenv("TMPDIR", temp_.path().toUtf8());
            int steps = 0;
            SetFileFaultHook([&](FileStep step, const QString&) {
                if (ChangesTheFolder(step) && ++steps == stopAt) _exit(kKilled);
                return 0;
            });
            _exit(TQvSaveData(new_, pkg_.Folder(), InPlace()).WritePackage() ? 0 : 1);
        }
        int status = -1;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    QString Load(bool asWriter) {
        TNodeTree tree;
        TQvLoadData::Options options;
        options.recoverInterruptedSave = asWriter;
        TQvLoadData loader(tree, pkg_.Folder(), Password(), options);
        EXPECT_EQ(loader.LoadPackage(), TQvLoadData::Outcome::Loaded);
        return DescribeTreeWithLinks(tree);
    }

    test::FastKeyDerivation fast_;
    QTemporaryDir program_;
    QTemporaryDir temp_;
    test::PackageFixture pkg_;
    test::ScriptedPerson person_;
    TNodeTree old_;
    TNodeTree new_;
};

TEST_P(SaveKilledAtEachStep, LeavesTheOldOrTheNewPackageAndNoPlaintext) {
    const QString oldState = DescribeTreeWithLinks(old_);
    const QString newState = DescribeTreeWithLinks(new_);
    int sawOld = 0, sawNew = 0;
    for (int stopAt = 1;; ++stopAt) {
        SCOPED_TRACE("stopped before step " + std::to_string(stopAt));
        const int status = SaveStoppedAt(stopAt);
        ASSERT_TRUE(status == kKilled || status == 0) << status;

        const QString read = Load(false);  // what show and check see: nothing is changed
        const QString written = Load(true);
        ASSERT_TRUE(read == oldState || read == newState) << read.toStdString();
        EXPECT_EQ(read, written);
        (read == oldState ? sawOld : sawNew)++;
        if (Encrypted()) {
            for (const char* secret : {OLD_SECRET, NEW_SECRET}) {
                EXPECT_EQ(test::FilesHolding(pkg_.DataFolder(), secret), QStringList());
                EXPECT_EQ(test::FilesHolding(temp_.path(), secret), QStringList());
            }
        }
        EXPECT_TRUE(person_.Texts().isEmpty()) << person_.Texts().join("\n").toStdString();
        if (status == 0) break;  // the save ran to its end
        ASSERT_TRUE(TQvSaveData(old_, pkg_.Folder(), InPlace()).WritePackage());
    }
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 1);
}

INSTANTIATE_TEST_SUITE_P(Packages, SaveKilledAtEachStep, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Encrypted" : "Plain"; });

}  // namespace
}  // namespace tavlo
