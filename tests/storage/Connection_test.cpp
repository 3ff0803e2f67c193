/*
 * Checks how TQvConnection opens, changes and saves a database that is either a plain SQLite file
 * or an encrypted one. Each test starts from a fresh plain file of two rows and encrypts it first
 * where needed. A change to an encrypted database reaches its file through a series of write
 * steps, and a hook called at these steps lets a test watch the folder or make a step fail.
 * Results are read back through separate connections or as raw bytes.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "storage/Connection.h"
#include "storage/Query.h"
#include "storage/StorageTestSupport.h"

namespace tavlo {
namespace {

using namespace test;

// Node 1 has no row and one description is null, so gaps and nulls are covered as well.
const char kRows[] =
    "create table Data (NodeAbsoluteIndex INTEGER, FileIndex INTEGER, FileDepositary TEXT, "
    "FPlaceName TEXT, FileDescription TEXT);"
    "insert into Data values (0,0,'Local OR LAN','/home/a.txt','first');"
    "insert into Data values (2,0,'MAIL','mailto:b@example.org',null);";

// Columns are joined with |, and a null description reads as an empty last field.
const QStringList kStoredRows = {"0|0|Local OR LAN|/home/a.txt|first",
                                 "2|0|MAIL|mailto:b@example.org|"};

class ConnectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("Data.mdb"));
        MakePlainDatabase(path_, kRows);
    }

    QTemporaryDir dir_;
    QString path_;
};

TEST_F(ConnectionTest, PlainFileOpensInPlaceWithOrWithoutPassword) {
    for (const QString& password : {QString(), QStringLiteral("ignored")}) {
        const auto connection = OpenForTest(path_, password);
        EXPECT_FALSE(connection->IsEncrypted());
        EXPECT_EQ(ReadDataRows(path_, password), kStoredRows);
    }
}

TEST_F(ConnectionTest, EncryptedFileRoundTripsAndStaysEncrypted) {
    EncryptDatabase(path_, QStringLiteral("Pass1"));
    EXPECT_FALSE(IsPlainSqlite(FileBytes(path_)));
    EXPECT_FALSE(FileBytes(path_).contains("/home/a.txt"));
    {
        // The block ends before the file is read back, so this connection is closed by then and
        // the new row can come only from the file.
        const auto connection = OpenForTest(path_, QStringLiteral("Pass1"));
        EXPECT_TRUE(connection->IsEncrypted());
        ASSERT_TRUE(connection->BeginTransaction());
        ASSERT_TRUE(
            RunSql(connection, QStringLiteral("insert into Data values (5,1,'FTP','ftp://x','')")));
        ASSERT_TRUE(connection->Commit());
    }
    EXPECT_EQ(ReadDataRows(path_, QStringLiteral("Pass1")),
              kStoredRows + QStringList({"5|1|FTP|ftp://x|"}));
    EXPECT_FALSE(FileBytes(path_).contains("ftp://x"));
}

TEST_F(ConnectionTest, ChangesOutsideATransactionReachTheEncryptedFileAtOnce) {
    EncryptDatabase(path_, QStringLiteral("Pass1"));
    const auto connection = OpenForTest(path_, QStringLiteral("Pass1"));
    ASSERT_TRUE(RunSql(connection, QStringLiteral("delete from Data where NodeAbsoluteIndex=2")));
    // The writing connection is still open, so the change must have reached the file with the
    // statement itself and not at closing.
    EXPECT_EQ(ReadDataRows(path_, QStringLiteral("Pass1")), kStoredRows.mid(0, 1));
}

TEST_F(ConnectionTest, RolledBackChangesNeverReachTheFile) {
    EncryptDatabase(path_, QStringLiteral("Pass1"));
    // Raw bytes are kept for the comparison, which also catches a rewrite that holds the same rows
    // in other bytes.
    const QByteArray before = FileBytes(path_);
    const auto connection = OpenForTest(path_, QStringLiteral("Pass1"));
    ASSERT_TRUE(connection->BeginTransaction());
    ASSERT_TRUE(RunSql(connection, QStringLiteral("delete from Data")));
    EXPECT_FALSE(connection->Persist());  // not while the transaction is open
    ASSERT_TRUE(connection->Rollback());
    EXPECT_EQ(FileBytes(path_), before);
}

TEST_F(ConnectionTest, EveryOpenFailureIsClassified) {
    const auto encrypt = [](const QString& path) {
        EncryptDatabase(path, QStringLiteral("Right9"));
    };
    // Encrypts the file and flips one bit of one byte. A negative position counts from the end: in
    // 5000 bytes, -1 becomes 4999, the last one. XOR with a nonzero value cannot leave the byte as
    // it was.
    const auto flipByte = [&](const QString& path, qsizetype at) {
        encrypt(path);
        QByteArray bytes = FileBytes(path);
        at = at < 0 ? bytes.size() + at : at;
        bytes[at] = char(bytes[at] ^ 0x40);
        WriteBytes(path, bytes);
    };
    // Cuts the file to its first bytes. With 40, the 16-byte SQLite signature is still there but
    // the 100-byte header is not complete.
    const auto keep = [](const QString& path, qsizetype bytes) {
        WriteBytes(path, FileBytes(path).left(bytes));
    };
    const struct {
        const char* name;
        std::function<void(const QString& path)> prepare;
        const char* password;
        OpenError expected;
    } cases[] = {
        {"missing file", [](const QString& path) { QFile::remove(path); }, "",
         OpenError::MissingFile},
        {"empty file", [](const QString& path) { WriteBytes(path, {}); }, "", OpenError::Damaged},
        {"text file", [](const QString& path) { WriteBytes(path, QByteArray(5000, 'a')); }, "",
         OpenError::Damaged},
        {"sqlite header only", [&](const QString& path) { keep(path, 40); }, "",
         OpenError::Damaged},
        {"folder",
         [](const QString& path) {
             // The file has to go first, as a folder cannot be made under a name in use.
             QFile::remove(path);
             QDir().mkdir(path);
         },
         "", OpenError::IoError},
        {"encrypted without password", encrypt, "", OpenError::NeedsPassword},
        {"encrypted with wrong password", encrypt, "Wrong9", OpenError::WrongPassword},
        {"encrypted and changed", [&](const QString& path) { flipByte(path, 500); }, "Right9",
         OpenError::Damaged},
        {"encrypted and tag changed", [&](const QString& path) { flipByte(path, -1); }, "Right9",
         OpenError::Damaged},
        {"encrypted and truncated",
         [&](const QString& path) {
             encrypt(path);
             keep(path, FileBytes(path).size() - 100);
         },
         "Right9", OpenError::Damaged},
        {"encrypted header only",
         [&](const QString& path) {
             encrypt(path);
             keep(path, 60);
         },
         "Right9", OpenError::Damaged},
    };
    for (const auto& c : cases) {
        QFile::remove(path_);
        MakePlainDatabase(path_, kRows);
        c.prepare(path_);
        TQvConnection connection(test::TestStorage());
        EXPECT_FALSE(connection.Open(path_, QString::fromLatin1(c.password))) << c.name;
        EXPECT_EQ(connection.Error(), c.expected) << c.name;
        EXPECT_FALSE(connection.IsOpen()) << c.name;
        EXPECT_FALSE(connection.ErrorText().isEmpty()) << c.name;
        // Clears the path after the folder case. In the other cases there is no folder here, so
        // rmdir does nothing and QFile::remove clears the file at the next round.
        QDir().rmdir(path_);
    }
}

// A header asking for absurd key-derivation work is refused before any is done; were it
// not, this test would run for hours.
TEST_F(ConnectionTest, AbsurdKeyDerivationLimitsAreRefusedBeforeDeriving) {
    EncryptDatabase(path_, QStringLiteral("Right9"));
    QByteArray bytes = FileBytes(path_);
    const std::uint64_t passes = 100000000;
    // Overwrites the eight bytes from offset 12, lowest byte first: 100000000 is 0x05F5E100, so
    // they become 00 E1 F5 05 and four zeros. The password given below is the right one, so the
    // refusal must come from this number.
    for (int i = 0; i < 8; ++i) bytes[12 + i] = char((passes >> (8 * i)) & 0xff);
    WriteBytes(path_, bytes);
    TQvConnection connection(test::TestStorage());
    EXPECT_FALSE(connection.Open(path_, QStringLiteral("Right9")));
    EXPECT_EQ(connection.Error(), OpenError::Damaged);
}

// The folder is looked at while each step of the write happens: no file in it may ever
// hold the plaintext database.
TEST_F(ConnectionTest, NoPlaintextAppearsBesideAnEncryptedDatabaseWhileWriting) {
    EncryptDatabase(path_, QStringLiteral("Pass1"));
    int looks = 0;
    QStringList plaintext;
    {
        const auto connection =
            OpenForTest(path_, QStringLiteral("Pass1"), [&](FileStep, const QString&) {
                ++looks;
                for (const QString& name : FolderEntries(dir_.path())) {
                    const QByteArray bytes = FileBytes(dir_.filePath(name));
                    if (IsPlainSqlite(bytes) || bytes.contains("/home/a.txt")) plaintext << name;
                }
                return 0;
            });
        ASSERT_TRUE(
            RunSql(connection, QStringLiteral("update Data set FileDescription='changed'")));
    }
    // Without this check the test would pass even if the hook were never called.
    EXPECT_GE(looks, 4);
    EXPECT_TRUE(plaintext.isEmpty()) << plaintext.join(u',').toStdString();
    EXPECT_EQ(FolderEntries(dir_.path()), QStringList({"Data.mdb"}));
    EXPECT_TRUE(ReadDataRows(path_, QStringLiteral("Pass1")).first().endsWith(u"|changed"));
}

TEST_F(ConnectionTest, AFailedWriteStepLeavesTheEncryptedFileAsItWas) {
    EncryptDatabase(path_, QStringLiteral("Pass1"));
    const QByteArray before = FileBytes(path_);
    for (const FileStep failing :
         {FileStep::Create, FileStep::Write, FileStep::Sync, FileStep::Rename}) {
        // A new connection is opened each round, which also needs the file to have come through
        // the previous failure intact.
        const auto connection =
            OpenForTest(path_, QStringLiteral("Pass1"),
                        [&](FileStep step, const QString&) { return step == failing ? EIO : 0; });
        QString error;
        // No transaction is open, so the delete has to write the file at once, and the failed step
        // shows as the statement's own error.
        EXPECT_FALSE(RunSql(connection, QStringLiteral("delete from Data"), &error))
            << int(failing);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(FileBytes(path_), before) << int(failing);
        EXPECT_EQ(FolderEntries(dir_.path()), QStringList({"Data.mdb"})) << int(failing);
    }
}

TEST_F(ConnectionTest, PasswordCanBeSetChangedAndRemoved) {
    // Each step opens with the password the one before it set, so the file goes from plain to
    // First1, to Second2 and back to plain.
    const struct {
        const char* opening;
        const char* next;
    } steps[] = {{"", "First1"}, {"First1", "Second2"}, {"Second2", ""}};
    for (const auto& step : steps) {
        TQvConnection connection(test::TestStorage());
        ASSERT_TRUE(connection.Open(path_, QString::fromLatin1(step.opening))) << step.opening;
        ASSERT_TRUE(connection.SaveWithPassword(QString::fromLatin1(step.next)));
        EXPECT_FALSE(connection.IsOpen());
        EXPECT_EQ(IsPlainSqlite(FileBytes(path_)), *step.next == 0);
        EXPECT_EQ(ReadDataRows(path_, QString::fromLatin1(step.next)), kStoredRows);
        if (*step.opening) {
            TQvConnection old(test::TestStorage());
            // Once the password is removed the file is plain, and a plain file opens whatever
            // password is given. The && lets the old password work in that case only.
            EXPECT_FALSE(old.Open(path_, QString::fromLatin1(step.opening)) && *step.next);
        }
    }
}

TEST_F(ConnectionTest, ExclusiveConnectionLocksOutOthers) {
    TQvConnection exclusive(test::TestStorage());
    ASSERT_TRUE(exclusive.Open(path_, QString(), true));
    // An ordinary open has to fail as well, not only a second exclusive one.
    for (const bool secondExclusive : {false, true}) {
        TQvConnection other(test::TestStorage());
        EXPECT_FALSE(other.Open(path_, QString(), secondExclusive));
        EXPECT_EQ(other.Error(), OpenError::IoError);
    }
    exclusive.Close();
    TQvConnection after(test::TestStorage());
    EXPECT_TRUE(after.Open(path_, QString(), true));
}

TEST_F(ConnectionTest, ReadOnlyFolderLeavesTheFileAsItWas) {
    EncryptDatabase(path_, QStringLiteral("Pass1"));
    const QByteArray before = FileBytes(path_);
    // Opened before the folder becomes read-only, so that only the writing can fail. The guard is
    // declared later and therefore ends first, before the connection closes.
    const auto connection = OpenForTest(path_, QStringLiteral("Pass1"));
    const ReadOnlyFolder readOnly(dir_.path());
    // Root, for one, is not held back by permission bits, and the failures expected below would
    // then not happen.
    if (!readOnly.Active()) GTEST_SKIP() << "cannot make a folder read-only here";
    EXPECT_FALSE(RunSql(connection, QStringLiteral("delete from Data")));
    EXPECT_FALSE(connection->SaveWithPassword(QStringLiteral("Other2")));
    EXPECT_EQ(FileBytes(path_), before);
}

TEST_F(ConnectionTest, ImageOpensInMemory) {
    TQvConnection connection(test::TestStorage());
    ASSERT_TRUE(connection.OpenImage(FileBytes(path_)));
    EXPECT_FALSE(connection.IsEncrypted());
    TQvConnection garbage(test::TestStorage());
    EXPECT_FALSE(garbage.OpenImage(QByteArray(4096, 'z')));
    EXPECT_EQ(garbage.Error(), OpenError::Damaged);
}

}  // namespace
}  // namespace tavlo
