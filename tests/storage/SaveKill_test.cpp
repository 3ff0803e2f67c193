#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <utility>

#include "common/AtomicFile.h"
#include "model/LinkPath.h"
#include "storage/LoadData.h"
#include "storage/PasswordChange.h"
#include "storage/SaveCommit.h"
#include "storage/SaveData.h"
#include "storage/StorageTestSupport.h"
#include "support/PackageFixture.h"
#include "support/ProgramFolderFixture.h"
#include "support/ScriptedPerson.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::AddLink;
using test::BuildTree;
using test::DescribeTreeWithLinks;
using test::TemporaryProgramFolder;

// Link paths no file of an encrypted package may hold in the clear.
#define OLD_SECRET "/private/old-secret-path.txt"
#define NEW_SECRET "/private/new-secret-path.txt"

constexpr int kKilled = 42;  // the exit status of a save stopped by the test

// The steps after which a killed save leaves something new on disk.
bool ChangesTheFolder(FileStep step) {
    return step == FileStep::Rename || step == FileStep::Sync || step == FileStep::SyncFolder ||
           step == FileStep::Link || step == FileStep::Remove;
}

// Runs work in a child process that ends before the given step that changes the folder
// (counted from 1), with its temporary files in tempFolder; the exit status: 0 or 1 for
// what work reported, kKilled when it was stopped.
int RunStoppedAt(int stopAt, const QString& tempFolder,
                 const std::function<bool(const StorageOptions&)>& work) {
    const pid_t child = fork();
    if (child == 0) {
        qputenv("TMPDIR", tempFolder.toUtf8());
        int steps = 0;
        _exit(work(test::TestStorage([&](FileStep step, const QString&) {
            if (ChangesTheFolder(step) && ++steps == stopAt) _exit(kKilled);
            return 0;
        }))
                  ? 0
                  : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A save killed before each step that changes the package folder, in turn: every rename,
// fsync, hard link and removal. After each, a reader and then a writer see the complete
// old package or the complete new one, both the same, and an encrypted package has
// no link path in the clear anywhere, neither in its folder nor in the temporary folder.
class SaveKilledAtEachStep : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        BuildTree(old_, {"Work", "\tMemo|Local OR LAN|" OLD_SECRET, "Bookmark|Book Mark|",
                         "Recycle Bin|Recycle Station|"});
        // Every link moves to another absolute index, so a mix of versions would show.
        BuildTree(new_,
                  {"Aardvark|Local OR LAN|" NEW_SECRET, "Work", "\tMemo|Local OR LAN|" OLD_SECRET,
                   "Bookmark|Book Mark|", "Recycle Bin|Recycle Station|"});
        pkg_.WriteRows({});
        if (Encrypted()) test::EncryptDatabase(pkg_.File("Data.mdb"), "secret");
        // Two saves, so that the backups exist and are replaced too.
        ASSERT_TRUE(
            TQvSaveData(old_, pkg_.Folder(), InPlace(), test::TestStorage()).WritePackage());
        ASSERT_TRUE(
            TQvSaveData(old_, pkg_.Folder(), InPlace(), test::TestStorage()).WritePackage());
    }
    bool Encrypted() const { return GetParam(); }
    QString Password() const { return Encrypted() ? QStringLiteral("secret") : QString(); }
    TQvSaveData::Source InPlace() const { return {pkg_.Folder(), Password()}; }

    // Saves the new tree in a child process that ends before the given step; the exit
    // status, kKilled when it was stopped.
    int SaveStoppedAt(int stopAt) {
        return RunStoppedAt(stopAt, temp_.path(), [&](const StorageOptions& options) {
            return TQvSaveData(new_, pkg_.Folder(), InPlace(), options).WritePackage();
        });
    }

    QString Load(bool asWriter) {
        TNodeTree tree;
        TQvLoadData::Options options;
        options.recoverInterruptedSave = asWriter;
        TQvLoadData loader(tree, pkg_.Folder(), Password(), test::WithTestStorage(options));
        EXPECT_EQ(loader.LoadPackage(), TQvLoadData::Outcome::Loaded);
        return DescribeTreeWithLinks(tree);
    }

    TemporaryProgramFolder program_{TemporaryProgramFolder::Holding::TemplateDatabase};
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
        ASSERT_TRUE(
            TQvSaveData(old_, pkg_.Folder(), InPlace(), test::TestStorage()).WritePackage());
    }
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 1);
}

INSTANTIATE_TEST_SUITE_P(Packages, SaveKilledAtEachStep, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Encrypted" : "Plain"; });

// ---- the password change --------------------------------------------------------

struct PasswordChange {
    const char* name;
    const char* oldPassword;
    const char* newPassword;
};

// A password change stopped or failing at each of its steps: both databases keep the old
// password or both have the new one, what the change reported says which, and readers
// and writers agree: with that password they read the package's newest links (never the
// backup's), with the other one an encrypted package does not open at all, so no reader
// falls back to an older backup that opens and no writer rolls the package back to it.
class PasswordChangeStoppedAtEachStep : public ::testing::TestWithParam<PasswordChange> {
  protected:
    void SetUp() override {
        BuildTree(backup_, {"Work", "\tMemo|Local OR LAN|" OLD_SECRET, "Bookmark|Book Mark|",
                            "Recycle Bin|Recycle Station|"});
        BuildTree(newest_,
                  {"Aardvark|Local OR LAN|" NEW_SECRET, "Work", "\tMemo|Local OR LAN|" OLD_SECRET,
                   "Bookmark|Book Mark|", "Recycle Bin|Recycle Station|"});
        pkg_.WriteRows({});
        if (!Old().isEmpty()) test::EncryptDatabase(pkg_.File("Data.mdb"), Old());
        // ~Data.mdb holds the backup's links, Data.mdb the newest.
        ASSERT_TRUE(TQvSaveData(backup_, pkg_.Folder(), {pkg_.Folder(), Old()}, test::TestStorage())
                        .WritePackage());
        ASSERT_TRUE(TQvSaveData(newest_, pkg_.Folder(), {pkg_.Folder(), Old()}, test::TestStorage())
                        .WritePackage());
        ASSERT_EQ(PasswordOnBoth(), "old");
    }
    QString Old() const { return QString::fromUtf8(GetParam().oldPassword); }
    QString New() const { return QString::fromUtf8(GetParam().newPassword); }

    // Which password the database a reader finds for name has: "old", "new" or "neither".
    QString PasswordOf(const QString& name) const {
        const QString path = SaveCommit::EffectivePath(pkg_.DataFolder(), name);
        for (const auto& [label, password] : {std::pair{"old", Old()}, std::pair{"new", New()}}) {
            TQvConnection connection(test::TestStorage());  // a plain file opens with any password
            if (connection.OpenReadOnly(path, password) &&
                connection.IsEncrypted() == !password.isEmpty())
                return QString::fromLatin1(label);
        }
        return QStringLiteral("neither");
    }
    // The password both databases have; "mixed" when they differ.
    QString PasswordOnBoth() const {
        const QString data = PasswordOf("Data.mdb");
        return data == PasswordOf("~Data.mdb") ? data : QStringLiteral("mixed");
    }

    // Checks what readers and then a writer see with each password.
    void CheckReadersAgreeWith(const QString& state) {
        const QString password = state == "old" ? Old() : New();
        const QString other = state == "old" ? New() : Old();
        for (const bool asWriter : {false, true}) {
            SCOPED_TRACE(asWriter ? "writer" : "reader");
            TQvLoadData::Options options;
            options.recoverInterruptedSave = asWriter;
            if (!password.isEmpty()) {
                TNodeTree tree;
                EXPECT_EQ(TQvLoadData(tree, pkg_.Folder(), other, test::WithTestStorage(options))
                              .LoadPackage(),
                          TQvLoadData::Outcome::Failed);
            }
            TNodeTree tree;
            EXPECT_EQ(TQvLoadData(tree, pkg_.Folder(), password, test::WithTestStorage(options))
                          .LoadPackage(),
                      TQvLoadData::Outcome::Loaded);
            EXPECT_EQ(DescribeTreeWithLinks(tree), DescribeTreeWithLinks(newest_));
            EXPECT_EQ(PasswordOnBoth(), state);
        }
        if (!Old().isEmpty() && !New().isEmpty()) {
            for (const char* secret : {OLD_SECRET, NEW_SECRET}) {
                EXPECT_EQ(test::FilesHolding(pkg_.DataFolder(), secret), QStringList());
                EXPECT_EQ(test::FilesHolding(temp_.path(), secret), QStringList());
            }
        }
    }
    // Puts the old password back after a change that was made.
    void ChangeBack() {
        ASSERT_TRUE(TellResult(
            person_, ChangePasswordIn(pkg_.Folder(), New(), Old(), person_, test::TestStorage())));
        ASSERT_EQ(PasswordOnBoth(), "old");
        person_.ClearTexts();
    }

    TemporaryProgramFolder program_{TemporaryProgramFolder::Holding::TemplateDatabase};
    QTemporaryDir temp_;
    test::PackageFixture pkg_;
    test::ScriptedPerson person_;
    TNodeTree backup_;
    TNodeTree newest_;
};

TEST_P(PasswordChangeStoppedAtEachStep, KilledLeavesTheOldOrTheNewPasswordOnBoth) {
    int sawOld = 0, sawNew = 0;
    for (int stopAt = 1;; ++stopAt) {
        SCOPED_TRACE("stopped before step " + std::to_string(stopAt));
        const int status = RunStoppedAt(stopAt, temp_.path(), [&](const StorageOptions& options) {
            return TellResult(person_,
                              ChangePasswordIn(pkg_.Folder(), Old(), New(), person_, options));
        });
        ASSERT_TRUE(status == kKilled || status == 0) << status;
        const QString state = PasswordOnBoth();
        ASSERT_TRUE(state == "old" || state == "new") << state.toStdString();
        if (status == 0) {
            EXPECT_EQ(state, "new");
        }
        CheckReadersAgreeWith(state);
        (state == "old" ? sawOld : sawNew)++;
        if (status == 0) break;  // the change ran to its end
        if (state == "new") ChangeBack();
    }
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 1);
}

// Each error the system gives, at every step in turn: a change reported as failed leaves
// the old password on both files; one that fails after its commit is reported as made,
// with a warning that says why, and the new password is on both.
TEST_P(PasswordChangeStoppedAtEachStep, FailingLeavesWhatItReportsOnBoth) {
    int sawFailed = 0, sawWarned = 0;
    for (const int err : {EIO, EXDEV, ENOSPC}) {
        for (int failAt = 1;; ++failAt) {
            SCOPED_TRACE(std::string(strerror(err)) + " at step " + std::to_string(failAt));
            person_.ClearTexts();
            int steps = 0;
            bool changed = false;
            changed = TellResult(person_,
                                 ChangePasswordIn(pkg_.Folder(), Old(), New(), person_,
                                                  test::TestStorage([&](FileStep, const QString&) {
                                                      return ++steps == failAt ? err : 0;
                                                  })));
            const QString state = PasswordOnBoth();
            ASSERT_EQ(state, changed ? "new" : "old");
            CheckReadersAgreeWith(state);
            if (steps < failAt) {  // every step ran
                EXPECT_TRUE(changed);
                ChangeBack();
                break;
            }
            if (changed) {
                // The change told, then a warning with the cause, unless the step had a way
                // round the error (a copy where no link can be made).
                const bool warned =
                    person_.AllShown().back().icon == PersonInterface::Icon::Warning;
                EXPECT_EQ(person_.Texts().size(), warned ? 2 : 1);
                EXPECT_TRUE(person_.Texts()[0].startsWith("The password was"));
                EXPECT_TRUE(!warned || person_.LastText().contains(strerror(err)))
                    << person_.LastText().toStdString();
                sawWarned += warned;
                ChangeBack();
            } else {
                ++sawFailed;
                EXPECT_TRUE(person_.LastText().startsWith("Setting password error!("));
                EXPECT_TRUE(person_.LastText().contains(strerror(err)))
                    << person_.LastText().toStdString();
                EXPECT_EQ(person_.AllShown().back().icon, PersonInterface::Icon::Error);
            }
        }
    }
    EXPECT_GT(sawFailed, 0);
    EXPECT_GT(sawWarned, 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, PasswordChangeStoppedAtEachStep,
                         ::testing::Values(PasswordChange{"Set", "", "secret"},
                                           PasswordChange{"Changed", "secret", "other"},
                                           PasswordChange{"Removed", "secret", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavlo
