#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "storage/Connection.h"
#include "storage/StorageTestSupport.h"
#include "storage/WriteAheadLog.h"

namespace tavlo {
namespace {

using namespace test;

// Data.mdb with one row, switched to write-ahead-log mode, and two more rows committed
// one at a time and left in the log.
class WriteAheadLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MakeDataDatabase(path_, {"0|0|MAIL|mailto:a@example.org|"});
        SwitchToWriteAheadLog(path_,
                              "INSERT INTO Data VALUES (1, 0, 'MAIL', 'mailto:b', '');"
                              "INSERT INTO Data VALUES (2, 0, 'MAIL', 'mailto:c', '');");
        ASSERT_GT(FileBytes(log_).size(), 0);
    }

    QTemporaryDir dir_;
    const QString path_ = dir_.filePath("Data.mdb");
    const QString log_ = path_ + "-wal";
};

const QString kFirst = "0|0|MAIL|mailto:a@example.org|";
const QString kSecond = "1|0|MAIL|mailto:b|";
const QString kThird = "2|0|MAIL|mailto:c|";

TEST_F(WriteAheadLogTest, AReaderTakesWhatTheLogCommittedAndCreatesNothing) {
    struct Case {
        const char* name;
        std::function<void(QByteArray& log)> change;
        QStringList rows;
    } cases[] = {
        {"whole log", [](QByteArray&) {}, {kFirst, kSecond, kThird}},
        // A write that never finished: its frame is cut short or does not sum up.
        {"last frame cut short", [](QByteArray& log) { log.chop(1); }, {kFirst, kSecond}},
        {"last frame changed",
         [](QByteArray& log) { log[log.size() - 100] ^= 1; },
         {kFirst, kSecond}},
        {"header never finished", [](QByteArray& log) { log[8] ^= 1; }, {kFirst}},
        {"empty log", [](QByteArray& log) { log.clear(); }, {kFirst}},
    };
    const QByteArray original = FileBytes(log_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray log = original;
        c.change(log);
        WriteBytes(log_, log);
        const QStringList before = FolderEntries(dir_.path());
        const QByteArray database = FileBytes(path_);

        EXPECT_EQ(ReadDataRows(path_, {}, Access::ReadOnly), c.rows);
        EXPECT_EQ(FolderEntries(dir_.path()), before);
        EXPECT_EQ(FileBytes(path_), database);
        EXPECT_EQ(FileBytes(log_), log);
    }
}

TEST_F(WriteAheadLogTest, WithoutALogTheFileAloneIsRead) {
    // A writer that closes normally copies the log in and removes it with its index.
    EXPECT_EQ(ReadDataRows(path_), QStringList({kFirst, kSecond, kThird}));
    ASSERT_EQ(FolderEntries(dir_.path()), QStringList{"Data.mdb"});
    ASSERT_TRUE(IsWriteAheadLogDatabase(FileBytes(path_)));

    EXPECT_EQ(ReadDataRows(path_, {}, Access::ReadOnly), QStringList({kFirst, kSecond, kThird}));
    EXPECT_EQ(FolderEntries(dir_.path()), QStringList{"Data.mdb"});
}

// A change of the schema puts page 1, the file's header with it, into the log.
TEST_F(WriteAheadLogTest, ASchemaChangedInTheLogIsRead) {
    SwitchToWriteAheadLog(path_,
                          "ALTER TABLE Data ADD COLUMN Extra TEXT;"
                          "CREATE TABLE Other (x);"
                          "INSERT INTO Data VALUES (3, 0, 'MAIL', 'mailto:d', '', 'e');");

    EXPECT_EQ(ReadDataRows(path_, {}, Access::ReadOnly),
              QStringList({kFirst, kSecond, kThird, "3|0|MAIL|mailto:d|"}));
}

TEST_F(WriteAheadLogTest, TheCopyInMemoryRefusesChangesAsTheFileWould) {
    auto connection = std::make_shared<TQvConnection>();
    ASSERT_TRUE(connection->OpenReadOnly(path_, {})) << connection->ErrorText().toStdString();
    EXPECT_FALSE(RunSql(connection, "DELETE FROM Data"));
    connection->Close();
    EXPECT_EQ(ReadDataRows(path_, {}, Access::ReadOnly), QStringList({kFirst, kSecond, kThird}));
}

TEST_F(WriteAheadLogTest, ALogOfAnotherDatabaseIsDamage) {
    const QString other = dir_.filePath("Other.mdb");
    MakePlainDatabase(other, "PRAGMA page_size=8192; CREATE TABLE t(x);");
    SwitchToWriteAheadLog(other, "INSERT INTO t VALUES (1);");
    WriteBytes(log_, FileBytes(other + "-wal"));

    TQvConnection connection;

    EXPECT_FALSE(connection.OpenReadOnly(path_, {}));
    EXPECT_EQ(connection.Error(), OpenError::Damaged);
    EXPECT_EQ(connection.ErrorText(),
              log_ + " is damaged: the log's pages are 8192 bytes, the database's 4096");
}

TEST_F(WriteAheadLogTest, ALogThatIsNoRegularFileIsRefused) {
    ASSERT_TRUE(QFile::remove(log_));
    ASSERT_TRUE(QFile::link("/dev/zero", log_));

    TQvConnection connection;

    EXPECT_FALSE(connection.OpenReadOnly(path_, {}));
    EXPECT_EQ(connection.Error(), OpenError::IoError);
    EXPECT_TRUE(connection.ErrorText().startsWith(log_ + " is not a regular file"))
        << connection.ErrorText().toStdString();
}

// An encrypted file holds the image of a plain one, which may have been in write-ahead-log
// mode when it was encrypted; in memory it has no log.
TEST_F(WriteAheadLogTest, AnImageOfAFileInWriteAheadLogModeOpensInMemory) {
    ASSERT_EQ(ReadDataRows(path_), QStringList({kFirst, kSecond, kThird}));  // folds the log in
    const QByteArray image = FileBytes(path_);
    ASSERT_TRUE(IsWriteAheadLogDatabase(image));
    auto connection = std::make_shared<TQvConnection>();

    ASSERT_TRUE(connection->OpenImage(image)) << connection->ErrorText().toStdString();
    EXPECT_TRUE(RunSql(connection, "INSERT INTO Data VALUES (3, 0, 'MAIL', 'mailto:d', '')"));
}

}  // namespace
}  // namespace tavlo
