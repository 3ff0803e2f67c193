/*
 * Checks how TQvDataTableReader turns the table Data into DataRow values. A test writes a small
 * SQLite file from a script, opens a connection on it and hands that to a reader, which has to be
 * opened before rows are asked for. Rows then come one at a time until Next returns false; the
 * caller next asks NeedsSorting and, if that is true, calls RestartSorted and reads again from the
 * start. ReadAll plays this caller and joins the fields of a row with bars, so expectations are
 * plain string lists.
 */
#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "storage/DataTableReader.h"
#include "storage/StorageTestSupport.h"

namespace tavlo {
namespace {

using namespace test;

class DataTableReaderTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // The file is removed first so that a script starts without tables from an earlier call: the
    // loop over bad scripts comes here three times with the same path.
    std::shared_ptr<TQvConnection> Make(const char* script) {
        const QString path = dir_.filePath(QStringLiteral("Data.mdb"));
        QFile::remove(path);
        MakePlainDatabase(path, script);
        return OpenForTest(path);
    }

    // All rows as the loader gets them, restarting sorted when asked to.
    QStringList ReadAll(TQvDataTableReader& reader, bool* restarted = nullptr) {
        QStringList rows;
        DataRow row;
        if (restarted) *restarted = false;
        // A false from Next can mean that the rows are finished, that the read failed or that a
        // row broke the key order. NeedsSorting picks out the last case, so it is asked after the
        // inner loop stops; Failed is left for the test to check.
        while (true) {
            while (reader.Next(row))
                rows << QStringLiteral("%1|%2|%3|%4|%5%6")
                            .arg(row.NodeAbsoluteIndex)
                            .arg(row.FileIndex)
                            .arg(row.FileDepositary, row.FPlaceName.toString(),
                                 row.FileDescription.toString(),
                                 row.FPlaceNameIsNull ? QStringLiteral("|null") : QString());
            if (!reader.NeedsSorting()) return rows;
            // The sorted pass delivers the table from its beginning, so rows gathered before the
            // break would otherwise be in the result twice.
            rows.clear();
            if (restarted) *restarted = true;
            // EXPECT and not ASSERT, because the ASSERT macros need a function that returns void.
            EXPECT_TRUE(reader.RestartSorted());
        }
    }

    QTemporaryDir dir_;
};

const char kTable[] =
    "create table Data (NodeAbsoluteIndex INTEGER, FileIndex INTEGER, FileDepositary TEXT, "
    "FPlaceName TEXT, FileDescription TEXT);";

TEST_F(DataTableReaderTest, RowsInKeyOrderStreamAsStored) {
    const auto connection =
        Make((std::string(kTable) + "insert into Data values (0,0,'MAIL','m@x','d');"
                                    "insert into Data values (0,1,'MAIL','n@x','');"
                                    "insert into Data values (3,0,'FTP','ftp://a','');")
                 .c_str());
    TQvDataTableReader reader(connection);
    ASSERT_TRUE(reader.Open());
    // Starts as true so that the false checked below must have come from ReadAll.
    bool restarted = true;
    EXPECT_EQ(ReadAll(reader, &restarted),
              QStringList({"0|0|MAIL|m@x|d", "0|1|MAIL|n@x|", "3|0|FTP|ftp://a|"}));
    EXPECT_FALSE(restarted);
    EXPECT_FALSE(reader.Failed());
}

TEST_F(DataTableReaderTest, RowsOutOfOrderAreReadAgainSorted) {
    const auto connection =
        Make((std::string(kTable) + "insert into Data values (1,0,'MAIL','b','');"
                                    "insert into Data values (1,1,'MAIL','c','');"
                                    "insert into Data values (0,0,'MAIL','a','');"
                                    "insert into Data values (1,0,'MAIL','b2','');")
                 .c_str());
    TQvDataTableReader reader(connection);
    ASSERT_TRUE(reader.Open());
    bool restarted = false;
    const QStringList rows = ReadAll(reader, &restarted);
    EXPECT_TRUE(restarted);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], QStringLiteral("0|0|MAIL|a|"));
    // Two rows share the key 1|0 and their order among themselves is left open, so just the start
    // of each is compared.
    EXPECT_TRUE(rows[1].startsWith(u"1|0|") && rows[2].startsWith(u"1|0|"));
    EXPECT_EQ(rows[3], QStringLiteral("1|1|MAIL|c|"));
}

TEST_F(DataTableReaderTest, ColumnsAreFoundByNameInAnyOrderAndCase) {
    const auto connection = Make(
        "create table DATA (extra TEXT, fileindex INTEGER, FPLACENAME TEXT, filedescription TEXT, "
        "FileDepositary TEXT, nodeabsoluteindex INTEGER, more BLOB);"
        "insert into DATA values ('x', 2, '/p', 'desc', 'Local OR LAN', 7, x'00');");
    TQvDataTableReader reader(connection);
    ASSERT_TRUE(reader.Open());
    EXPECT_EQ(ReadAll(reader), QStringList({"7|2|Local OR LAN|/p|desc"}));
}

// A null number reads as 0 and a null text as empty, but a null FPlaceName is also flagged. The
// first row therefore becomes "0|0|||" plus the suffix "|null", while the empty text in the second
// row gets no suffix, nor does its null description.
TEST_F(DataTableReaderTest, NullColumnsReadAsEmpty) {
    const auto connection =
        Make((std::string(kTable) + "insert into Data values (null,null,null,null,null);"
                                    "insert into Data values (0,1,'MAIL','',null);")
                 .c_str());
    TQvDataTableReader reader(connection);
    ASSERT_TRUE(reader.Open());
    EXPECT_EQ(ReadAll(reader), QStringList({"0|0||||null", "0|1|MAIL||"}));
}

TEST_F(DataTableReaderTest, MissingTableOrColumnFailsOpen) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"create table Other (x);", "no such table"},
        {"create table Data (NodeAbsoluteIndex, FileIndex, FileDepositary, FPlaceName);",
         "FileDescription"},
        {"create table Data (FileIndex, FileDepositary, FPlaceName, FileDescription);",
         "NodeAbsoluteIndex"},
    };
    for (const auto& c : cases) {
        TQvDataTableReader reader(Make(c.script));
        EXPECT_FALSE(reader.Open()) << c.script;
        EXPECT_TRUE(reader.Failed());
        EXPECT_TRUE(reader.ErrorText().contains(QLatin1String(c.error)))
            << reader.ErrorText().toStdString();
        // A reader whose Open failed must still answer these calls, with false.
        DataRow row;
        EXPECT_FALSE(reader.Next(row));
        EXPECT_FALSE(reader.RestartSorted());
    }
}

TEST_F(DataTableReaderTest, DamagedPagesFailTheReadCleanly) {
    std::string script = kTable;
    for (int i = 0; i < 2000; ++i)
        script += "insert into Data values (" + std::to_string(i) +
                  ",0,'Local OR LAN','/some/long/path/to/a/file/number/" + std::to_string(i) +
                  ".txt','');";
    const QString path = dir_.filePath(QStringLiteral("Data.mdb"));
    MakePlainDatabase(path, script.c_str());
    QByteArray bytes = FileBytes(path);
    // Overwrites the first byte of each page from the fourth on, taking pages as 4096 bytes.
    // SQLite keeps a table page's type in that byte and 0xff is no valid type. The first pages
    // stay intact, so Open still succeeds and the damage is met while rows are read.
    for (qsizetype at = 3 * 4096; at < bytes.size(); at += 4096) bytes[at] = char(0xff);
    WriteBytes(path, bytes);
    const auto connection = OpenForTest(path);
    TQvDataTableReader reader(connection);
    ASSERT_TRUE(reader.Open());
    ReadAll(reader);
    EXPECT_TRUE(reader.Failed());
}

}  // namespace
}  // namespace tavlo
