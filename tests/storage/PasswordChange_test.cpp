/*
 * Checks setting, changing and removing the password of a package, whose databases are Data.mdb
 * and its backup ~Data.mdb. AlterFilePassword works on one file; ChangePasswordIn takes the
 * package folder and treats both files as one change, so its tests also cover interrupted saves,
 * failed steps and a package held by another process. An empty old password means that none is
 * set, and an empty new one removes it. TestStorage can be given a hook that makes chosen file
 * steps fail, and person_ records the messages, which the tests compare along with the rows and
 * bytes of the files.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>

#include "common/AtomicFile.h"
#include "storage/PackageLock.h"
#include "storage/PasswordChange.h"
#include "storage/PasswordTrial.h"
#include "storage/StorageTestSupport.h"
#include "support/LockingProcess.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

using namespace test;

class SetPasswordTest : public PackageDatabasesTest {
  protected:
    // The two files get different rows, so a test can tell which of them it reads and notice when
    // one has taken the place of the other.
    void SetUp() override { MakeDatabases({"0|0|MAIL|a@x|"}, {"0|0|MAIL|b@x|"}); }

    // This is only the headline of the message; the tests append the cause after a line break.
    QString SettingError(const QString& file) const {
        return QStringLiteral("Setting password error!(") + file + u')';
    }
};

// The two entries are compared first, with regard to case, and only then is an empty password
// judged. So "" against "x" is reported as not identical, while two empty entries are refused only
// when there is no current password to remove.
TEST_F(SetPasswordTest, NewPasswordMustBeConfirmedAndNotEmptyWhenNoneIsSet) {
    const struct {
        const char* current;
        const char* typed;
        const char* confirmed;
        // Null stands for a password that is accepted.
        const char* message;
    } cases[] = {
        {"", "Abc1", "Abc1", nullptr},
        {"", "Abc1", "abc1", "Passwords are not identical,please input again!"},
        {"", "", "", "Inputted password can't be empty"},
        {"Old1", "", "", nullptr},  // removes the password
        {"Old1", "", "x", "Passwords are not identical,please input again!"},
    };
    for (const auto& c : cases) {
        const Done verified =
            VerifyNewPassword(QString::fromLatin1(c.typed), QString::fromLatin1(c.confirmed),
                              QString::fromLatin1(c.current));
        EXPECT_EQ(verified.Ok(), c.message == nullptr);
        if (!c.message) continue;
        EXPECT_EQ(verified.Why().Text(), QString::fromLatin1(c.message));
        EXPECT_EQ(verified.Why().icon, PersonInterface::Icon::Warning);
    }
}

TEST_F(SetPasswordTest, AlterFilePasswordWithoutAFileDoesNothing) {
    // A file that does not exist counts as success and gives no message, so a caller need not look
    // for the file first.
    EXPECT_TRUE(
        TellResult(person_, AlterFilePassword(dir_.filePath(QStringLiteral("Tavlo/none.mdb")), {},
                                              QStringLiteral("New1"), test::TestStorage())));
    EXPECT_TRUE(person_.Texts().isEmpty());
}

// The encryption takes any text: every character a person can type, in any script, makes
// a password that opens the file again.
TEST_F(SetPasswordTest, EveryPrintablePasswordIsTaken) {
    // The last entry holds a character beyond U+FFFF, which a QString stores as two surrogates.
    // Such a pair is accepted, unlike the lone surrogate in the test of refused passwords.
    for (const char* password : {"with space", "semi;colon", "quote'\"", "a-b!", "\u00fcmlaut",
                                 "\u20ac\u4e2d\U0001F600"}) {
        SCOPED_TRACE(password);
        const QString text = QString::fromUtf8(password);
        ASSERT_TRUE(TellResult(person_, AlterFilePassword(data_, {}, text, test::TestStorage())));
        EXPECT_EQ(ReadDataRows(data_, text), QStringList({"0|0|MAIL|a@x|"}));
        // Removing the password again leaves the file plain for the next round, which starts with
        // an empty old password and would otherwise fail.
        ASSERT_TRUE(TellResult(person_, AlterFilePassword(data_, text, {}, test::TestStorage())));
    }
    EXPECT_TRUE(person_.Texts().isEmpty());
}

// No password box takes a control character or a line break, nor does a line of input:
// such a password could never be entered again.
TEST_F(SetPasswordTest, UntypablePasswordsAreRefusedAndNothingChanges) {
    const QByteArray before = FileBytes(data_);
    // QChar(0xD800) is the first half of a surrogate pair, and the x after it does not complete
    // one, so it is no character at all. U+2029 is a paragraph separator and counts as a line
    // break although it is no control character.
    const QString cases[] = {"tab\there", "line\nbreak", "bell\a", QString(QChar(0xD800)) + "x",
                             QStringLiteral("para\u2029graph")};
    for (const QString& password : cases) {
        // Without this the texts of earlier rounds would add up, and the comparison with a single
        // message would fail from the second round on.
        person_.ClearTexts();
        EXPECT_FALSE(
            TellResult(person_, AlterFilePassword(data_, {}, password, test::TestStorage())))
            << password.toStdString();
        EXPECT_EQ(person_.Texts(),
                  QStringList({SettingError(data_) +
                               "\nThe new password holds a character that cannot be typed (a "
                               "control character or a line break)."}));
        EXPECT_EQ(person_.AllShown().back().icon, PersonInterface::Icon::Error);
        EXPECT_EQ(FileBytes(data_), before);
    }
}

// One file goes through all three kinds of change, each using the password the one before it left.
// Reading the row back after the first two shows that the content was carried over and not only
// that the file opens.
TEST_F(SetPasswordTest, AlterFilePasswordSetsChangesAndRemoves) {
    ASSERT_TRUE(TellResult(
        person_, AlterFilePassword(data_, {}, QStringLiteral("First1"), test::TestStorage())));
    EXPECT_FALSE(IsPlainSqlite(FileBytes(data_)));
    EXPECT_EQ(ReadDataRows(data_, QStringLiteral("First1")), QStringList({"0|0|MAIL|a@x|"}));
    ASSERT_TRUE(
        TellResult(person_, AlterFilePassword(data_, QStringLiteral("First1"),
                                              QStringLiteral("Second2"), test::TestStorage())));
    EXPECT_EQ(ReadDataRows(data_, QStringLiteral("Second2")), QStringList({"0|0|MAIL|a@x|"}));
    ASSERT_TRUE(TellResult(
        person_, AlterFilePassword(data_, QStringLiteral("Second2"), {}, test::TestStorage())));
    EXPECT_TRUE(IsPlainSqlite(FileBytes(data_)));
    EXPECT_TRUE(person_.Texts().isEmpty());
}

TEST_F(SetPasswordTest, AWrongOldPasswordFailsWithTheMessage) {
    ASSERT_TRUE(TellResult(
        person_, AlterFilePassword(data_, {}, QStringLiteral("First1"), test::TestStorage())));
    // The bytes are taken after the first password is set, so they are those of the encrypted file
    // that both refused changes must leave alone.
    const QByteArray before = FileBytes(data_);
    EXPECT_FALSE(
        TellResult(person_, AlterFilePassword(data_, QStringLiteral("Wrong1"),
                                              QStringLiteral("New1"), test::TestStorage())));
    EXPECT_FALSE(TellResult(
        person_, AlterFilePassword(data_, {}, QStringLiteral("New1"), test::TestStorage())));
    // A wrong password and a missing one are told apart: only the second message adds that none
    // was given.
    EXPECT_EQ(person_.Texts(),
              QStringList({SettingError(data_) + "\nThe old password is wrong.",
                           SettingError(data_) + "\nThe old password is wrong. None was given, "
                                                 "but the package has one."}));
    EXPECT_EQ(FileBytes(data_), before);
}

// Each change of both files says what was done.
TEST_F(SetPasswordTest, ChangePasswordChangesBothFilesAndSaysWhatItDid) {
    ASSERT_TRUE(TellResult(person_, ChangePasswordIn(dir_.path(), {}, QStringLiteral("New1"),
                                                     person_, test::TestStorage())));
    EXPECT_EQ(ReadDataRows(data_, QStringLiteral("New1")), QStringList({"0|0|MAIL|a@x|"}));
    EXPECT_EQ(ReadDataRows(backup_, QStringLiteral("New1")), QStringList({"0|0|MAIL|b@x|"}));
    // The change marks the person as busy while it runs, and each such mark must be taken back by
    // the end, after a failure too.
    EXPECT_EQ(person_.BusyDepth(), 0);
    ASSERT_TRUE(TellResult(
        person_, ChangePasswordIn(dir_.path(), QStringLiteral("New1"), QStringLiteral("New2"),
                                  person_, test::TestStorage())));
    EXPECT_EQ(ReadDataRows(backup_, QStringLiteral("New2")), QStringList({"0|0|MAIL|b@x|"}));
    ASSERT_TRUE(TellResult(person_, ChangePasswordIn(dir_.path(), QStringLiteral("New2"), {},
                                                     person_, test::TestStorage())));
    EXPECT_TRUE(IsPlainSqlite(FileBytes(data_)));
    EXPECT_TRUE(IsPlainSqlite(FileBytes(backup_)));
    const QString package = "\nPackage: " + dir_.path();
    EXPECT_EQ(person_.Texts(),
              QStringList({"The password was set." + package, "The password was changed." + package,
                           "The password was removed." + package}));
    // Only the three successes have spoken so far, so each message must carry the information
    // icon.
    for (const auto& shown : person_.AllShown())
        EXPECT_EQ(shown.icon, PersonInterface::Icon::Information);
}

// A save cut off after its commit still has its new Data.mdb staged under the old
// password; finished only later, it would put that password back. The change finishes
// it first, so the new password covers the saved rows.
TEST_F(SetPasswordTest, ChangePasswordFinishesAnInterruptedSaveFirst) {
    const QString tavlo = dir_.filePath(QStringLiteral("Tavlo"));
    // The staged file has no password, like the Data.mdb it is to replace, so the empty old
    // password given below fits both.
    MakeDataDatabase(tavlo + QStringLiteral("/Data.mdb.tavlo-new-x"), {"0|0|MAIL|staged@x|"});
    // The record names the file to replace, the staged file and the name the replaced file gets.
    // Finishing it turns Data.mdb.tavlo-new-x into Data.mdb and the former Data.mdb into
    // ~Data.mdb.
    WriteBytes(tavlo + QStringLiteral("/save-commit.tavlo"),
               "Data.mdb/Data.mdb.tavlo-new-x/~Data.mdb\n");
    ASSERT_TRUE(TellResult(person_, ChangePasswordIn(dir_.path(), {}, QStringLiteral("New1"),
                                                     person_, test::TestStorage())));
    EXPECT_EQ(ReadDataRows(data_, QStringLiteral("New1")), QStringList({"0|0|MAIL|staged@x|"}));
    // The backup now has the row a@x, which was in Data.mdb before; the old backup with b@x is
    // gone. This shows that the save was finished before the password was changed, as both files
    // open with the new one.
    EXPECT_EQ(ReadDataRows(backup_, QStringLiteral("New1")), QStringList({"0|0|MAIL|a@x|"}));
    // Neither the staged file nor the record may stay, or a later writer would finish the same
    // save again.
    EXPECT_EQ(FolderEntries(tavlo), QStringList({"Data.mdb", "~Data.mdb"}));
}

TEST_F(SetPasswordTest, ChangePasswordWithoutBackupChangesOnlyDataMdb) {
    QFile::remove(backup_);
    ASSERT_TRUE(TellResult(person_, ChangePasswordIn(dir_.path(), {}, QStringLiteral("New1"),
                                                     person_, test::TestStorage())));
    EXPECT_EQ(ReadDataRows(data_, QStringLiteral("New1")), QStringList({"0|0|MAIL|a@x|"}));
    // The missing backup is skipped and not created.
    EXPECT_EQ(FolderEntries(dir_.filePath(QStringLiteral("Tavlo"))), QStringList({"Data.mdb"}));
}

TEST_F(SetPasswordTest, ChangePasswordOfAPackageNeverSavedTouchesNoFile) {
    QFile::remove(backup_);
    QFile::remove(data_);
    ASSERT_TRUE(TellResult(person_, ChangePasswordIn(dir_.path(), {}, QStringLiteral("New1"),
                                                     person_, test::TestStorage())));
    // The folder is there but empty, and the change must not put a database in it. The message
    // differs as well, since the new password takes effect only with the first save.
    EXPECT_TRUE(FolderEntries(dir_.filePath(QStringLiteral("Tavlo"))).isEmpty());
    EXPECT_EQ(person_.Texts(), QStringList({"The password was set.\nThe package is not saved yet; "
                                            "its first save uses the new password."}));
}

TEST_F(SetPasswordTest, WithoutAPackageFolderNoFileIsTouched) {
    // A new package has no folder yet; its paths must not lead to /Tavlo.
    const QString rootData = QStringLiteral("/Tavlo/Data.mdb");
    // An existing /Tavlo is left alone, because the test writes into that folder and deletes it at
    // the end. Creating it at the root also needs rights that many systems do not give, so the
    // test is skipped then.
    if (QFileInfo::exists(QStringLiteral("/Tavlo")) || !QDir().mkpath(QStringLiteral("/Tavlo")))
        GTEST_SKIP() << "cannot set up /Tavlo here";
    MakeDataDatabase(rootData, {"0|0|MAIL|a@x|"});
    const QByteArray before = FileBytes(rootData);
    const bool changed = TellResult(person_, ChangePasswordIn(QString(), {}, QStringLiteral("New1"),
                                                              person_, test::TestStorage()));
    // The bytes have to be read before the folder is removed; the checks come last, when nothing
    // is left behind at the root.
    const QByteArray after = FileBytes(rootData);
    QDir(QStringLiteral("/Tavlo")).removeRecursively();
    EXPECT_TRUE(changed);
    EXPECT_EQ(after, before);
}

TEST_F(SetPasswordTest, WhenTheBackupFailsDataMdbGetsItsOldPasswordBack) {
    // Both files start with Old1, then the backup alone moves to Other1. The change can therefore
    // open Data.mdb with the old password it is given but not the backup, and has to give up
    // halfway.
    ASSERT_TRUE(TellResult(person_, ChangePasswordIn(dir_.path(), {}, QStringLiteral("Old1"),
                                                     person_, test::TestStorage())));
    TellResult(person_, AlterFilePassword(backup_, QStringLiteral("Old1"), QStringLiteral("Other1"),
                                          test::TestStorage()));  // out of step
    // Drops the message about the password set at the start, so only the failure is compared.
    person_.ClearTexts();
    EXPECT_FALSE(TellResult(
        person_, ChangePasswordIn(dir_.path(), QStringLiteral("Old1"), QStringLiteral("New1"),
                                  person_, test::TestStorage())));
    // The message names the backup, the file that refused, and not Data.mdb.
    EXPECT_EQ(person_.Texts(),
              QStringList({SettingError(backup_) + "\nThe old password is wrong."}));
    EXPECT_EQ(ReadDataRows(data_, QStringLiteral("Old1")), QStringList({"0|0|MAIL|a@x|"}));
    EXPECT_EQ(person_.BusyDepth(), 0);
}

// Putting Data.mdb back must use the password it had, not leave the file without one.
TEST_F(SetPasswordTest, RestoringDataMdbKeepsItsPassword) {
    ASSERT_TRUE(TellResult(person_, ChangePasswordIn(dir_.path(), {}, QStringLiteral("Old1"),
                                                     person_, test::TestStorage())));
    TellResult(person_, AlterFilePassword(backup_, QStringLiteral("Old1"), QStringLiteral("Other1"),
                                          test::TestStorage()));
    EXPECT_FALSE(TellResult(
        person_, ChangePasswordIn(dir_.path(), QStringLiteral("Old1"), QStringLiteral("New1"),
                                  person_, test::TestStorage())));
    EXPECT_FALSE(IsPlainSqlite(FileBytes(data_)));
    EXPECT_EQ(ReadDataRows(data_, QStringLiteral("Old1")), QStringList({"0|0|MAIL|a@x|"}));
}

TEST_F(SetPasswordTest, AFailedWriteLeavesBothFilesAsTheyWere) {
    const QByteArray data = FileBytes(data_);
    const QByteArray backup = FileBytes(backup_);
    EXPECT_FALSE(
        TellResult(person_, ChangePasswordIn(dir_.path(), {}, QStringLiteral("New1"), person_,
                                             TestStorage([](FileStep step, const QString&) {
                                                 // Every rename fails here, so no new file can take
                                                 // its place, and neither can a record of the change.
                                                 // That makes it a plain failure, unlike a change
                                                 // that is already committed.
                                                 return step == FileStep::Rename ? EIO : 0;
                                             }))));
    EXPECT_EQ(FileBytes(data_), data);
    EXPECT_EQ(FileBytes(backup_), backup);
}

// A change whose commit could not put the files in place yet is made, says so with a
// warning, and is what the log-on tries: it asks for the new password instead of opening
// the old plain file without one.
TEST_F(SetPasswordTest, AChangeLeftForTheNextWriterIsWhatTheLogOnTries) {
    ASSERT_TRUE(TellResult(
        person_, ChangePasswordIn(dir_.path(), {}, QStringLiteral("New1"), person_,
                                  TestStorage([](FileStep step, const QString& path) {
                                      // Only a rename for Data.mdb itself fails; the others go
                                      // through, so the change is committed before the error
                                      // comes.
                                      return step == FileStep::Rename &&
                                                     QFileInfo(path).fileName() == "Data.mdb"
                                                 ? EIO
                                                 : 0;
                                  }))));
    EXPECT_EQ(person_.Headlines().front(), "The password was set.");
    EXPECT_EQ(person_.AllShown().back().icon, PersonInterface::Icon::Warning);
    EXPECT_TRUE(person_.LastText().contains(strerror(EIO))) << person_.LastText().toStdString();
    // Data.mdb is still the old plain file on disk. The next two checks give the right answer only
    // if the log-on looks at the committed change waiting beside it: the empty password must fail
    // and New1 must open the package.
    EXPECT_TRUE(IsPlainSqlite(FileBytes(data_)));
    EXPECT_FALSE(OpensWithoutPassword(dir_.path(), test::TestStorage()));
    EXPECT_EQ(KindOf(TryPackagePassword(dir_.path(), QStringLiteral("New1"), test::TestStorage())),
              OpenError::None);
}

// Another program writing the package meanwhile would undo the change or lose its own.
TEST_F(SetPasswordTest, WhileAnotherProgramHoldsThePackageNothingChanges) {
    const QString dataFolder = dir_.filePath(QStringLiteral("Tavlo"));
    LockingProcess other;
    // The lock has to be held by a separate process, since one held by this program does not stop
    // its own change.
    ASSERT_TRUE(other.Hold(dataFolder));
    const QByteArray data = FileBytes(data_);
    const QByteArray backup = FileBytes(backup_);
    EXPECT_FALSE(TellResult(person_, ChangePasswordIn(dir_.path(), {}, QStringLiteral("New1"),
                                                      person_, test::TestStorage())));
    // The message tells who holds the package, so the person knows which program to close.
    EXPECT_EQ(person_.Texts(),
              QStringList({SettingError(data_) + QStringLiteral("\nThe package in ") + dataFolder +
                           QStringLiteral(" is in use by ") + other.HolderText() + u'.'}));
    EXPECT_EQ(person_.AllShown().back().icon, PersonInterface::Icon::Error);
    EXPECT_EQ(FileBytes(data_), data);
    EXPECT_EQ(FileBytes(backup_), backup);
    EXPECT_EQ(person_.BusyDepth(), 0);
}

// The window holds the package it shows; its own password change goes ahead.
TEST_F(SetPasswordTest, ThePackageHeldByThisProgramChanges) {
    // The lock lives until the end of the test, so the package is still held while
    // ChangePasswordIn runs.
    const PackageLock window(dir_.filePath(QStringLiteral("Tavlo")));
    ASSERT_TRUE(window.IsLocked());
    ASSERT_TRUE(TellResult(person_, ChangePasswordIn(dir_.path(), {}, QStringLiteral("New1"),
                                                     person_, test::TestStorage())));
    EXPECT_EQ(ReadDataRows(data_, QStringLiteral("New1")), QStringList({"0|0|MAIL|a@x|"}));
    EXPECT_EQ(ReadDataRows(backup_, QStringLiteral("New1")), QStringList({"0|0|MAIL|b@x|"}));
    // The change succeeds with its usual headline and no complaint that the package is in use.
    EXPECT_EQ(person_.Headlines(), QStringList({"The password was set."}));
}

}  // namespace
}  // namespace tavlo
