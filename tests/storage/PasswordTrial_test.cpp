/*
 * Checks whether a package folder opens with no password, and what trying a given one comes to, as
 * an OpenError kind. SetUp makes plain databases for each test, which may then encrypt, rename,
 * damage or remove files under dir_ and ask about the same folder again.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include "storage/PasswordTrial.h"
#include "storage/StorageTestSupport.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

using namespace test;

// Nothing may be shown to the person.
class LoginTest : public PackageDatabasesTest {
  protected:
    void SetUp() override { MakeDatabases({}, {}); }
};

TEST_F(LoginTest, APackageWithoutPasswordOpensWithoutAsking) {
    EXPECT_TRUE(OpensWithoutPassword(dir_.path(), test::TestStorage()));
    // A needless password is no error: the result is None, not WrongPassword.
    EXPECT_EQ(KindOf(TryPackagePassword(dir_.path(), QStringLiteral("Any1"), test::TestStorage())),
              OpenError::None);
    EXPECT_TRUE(person_.Texts().isEmpty());
}

TEST_F(LoginTest, AnEncryptedPackageAsksAndTakesOnlyItsPassword) {
    EncryptDatabase(data_, QStringLiteral("Right1"));
    EXPECT_FALSE(OpensWithoutPassword(dir_.path(), test::TestStorage()));
    EXPECT_EQ(
        KindOf(TryPackagePassword(dir_.path(), QStringLiteral("Wrong1"), test::TestStorage())),
        OpenError::WrongPassword);
    EXPECT_EQ(
        KindOf(TryPackagePassword(dir_.path(), QStringLiteral("Right1"), test::TestStorage())),
        OpenError::None);
    EXPECT_TRUE(person_.Texts().isEmpty());
}

TEST_F(LoginTest, FileNamesAreMatchedWithoutRegardToCase) {
    EncryptDatabase(data_, QStringLiteral("Right1"));
    // The second rename must go through TAVLO, as the old folder name is gone by then where file
    // names are case-sensitive.
    QDir().rename(dir_.filePath(QStringLiteral("Tavlo")), dir_.filePath(QStringLiteral("TAVLO")));
    QFile::rename(dir_.filePath(QStringLiteral("TAVLO/Data.mdb")),
                  dir_.filePath(QStringLiteral("TAVLO/DATA.MDB")));
    // A lookup by exact case would find no database, and a missing one counts as needing no
    // password, so this would turn true.
    EXPECT_FALSE(OpensWithoutPassword(dir_.path(), test::TestStorage()));
    EXPECT_EQ(
        KindOf(TryPackagePassword(dir_.path(), QStringLiteral("Right1"), test::TestStorage())),
        OpenError::None);
}

// No password can help a package whose database is missing or damaged; loading falls back
// to the backup, so only an encrypted backup asks for one.
TEST_F(LoginTest, MissingOrDamagedDatabaseAsksOnlyForAnEncryptedBackup) {
    QFile::remove(data_);
    EXPECT_TRUE(OpensWithoutPassword(dir_.path(), test::TestStorage()));
    WriteBytes(data_, QByteArray(3000, 'j'));
    EXPECT_TRUE(OpensWithoutPassword(dir_.path(), test::TestStorage()));
    EncryptDatabase(backup_, QStringLiteral("Right1"));
    EXPECT_FALSE(OpensWithoutPassword(dir_.path(), test::TestStorage()));
    // data_ is still damaged here, so both answers come from the encrypted backup.
    EXPECT_EQ(
        KindOf(TryPackagePassword(dir_.path(), QStringLiteral("Right1"), test::TestStorage())),
        OpenError::None);
    EXPECT_EQ(
        KindOf(TryPackagePassword(dir_.path(), QStringLiteral("Wrong1"), test::TestStorage())),
        OpenError::WrongPassword);
    QFile::remove(backup_);
    EXPECT_TRUE(OpensWithoutPassword(dir_.path(), test::TestStorage()));
    // With no backup left, the damage itself is reported. OpensWithoutPassword being true thus
    // does not promise that the package opens, only that asking is pointless.
    EXPECT_EQ(
        KindOf(TryPackagePassword(dir_.path(), QStringLiteral("Right1"), test::TestStorage())),
        OpenError::Damaged);
}

}  // namespace
}  // namespace tavlo
