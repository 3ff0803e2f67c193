/*
 * Checks TQvDataset, which holds the records of one select and writes changes through to the
 * table, and the functions that move and sort its records. The fixture opens a scratch database;
 * tests add rows with AddFolders and compare Shown, which gives the order and the current record
 * at once. To prove that a change reached the table and not just the records in memory, tests open
 * the statement again or read through a second dataset.
 */
#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "storage/Database.h"
#include "storage/ProgramDatabases.h"
#include "storage/StorageTestSupport.h"

namespace tavlo {
namespace {

using namespace test;

class DatasetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        connection_ = OpenForTest(EnsureScratchDatabase(dir_.path()));
    }

    // Each row must hold a bar, as parts[1] is read unchecked. Append needs an open dataset, so
    // the first row opens it if necessary. The final Reopen puts the records in the statement's
    // order, by folder, with the first one current. A failed ASSERT here leaves only this helper,
    // not the test that called it.
    void AddFolders(const QStringList& rows) {
        for (const QString& row : rows) {
            const QStringList parts = row.split(u'|');
            ASSERT_TRUE(dataset_.IsOpen() ||
                        dataset_.Open(connection_, QLatin1String(kSelectFolderList)));
            ASSERT_TRUE(dataset_.Append({parts[0], parts[1]}));
        }
        Reopen();
    }

    void Reopen() { ASSERT_TRUE(dataset_.Open(connection_, QLatin1String(kSelectFolderList))); }

    // The records in the dataset's order as "folder|remark", the current one marked "*".
    QStringList Shown() const {
        QStringList shown;
        // An empty dataset has record number -1 and gives an empty list.
        for (int record = 0; record < dataset_.RecordCount(); ++record)
            shown << (record == dataset_.RecNo() ? QStringLiteral("*") : QString()) +
                         dataset_.Value(record, 0).toString() + u'|' +
                         dataset_.Value(record, 1).toString();
        return shown;
    }

    QTemporaryDir dir_;
    std::shared_ptr<TQvConnection> connection_;
    TQvDataset dataset_;
};

TEST_F(DatasetTest, ShowsTheStatementsColumnNames) {
    Reopen();
    ASSERT_EQ(dataset_.FieldCount(), 2);
    // The name comes from the statement; the table itself calls this column OpenDataFolderPath.
    EXPECT_EQ(dataset_.FieldName(0), QStringLiteral("PathOfDatapackage"));
    EXPECT_EQ(dataset_.FieldName(1), QStringLiteral("Remarks"));
    EXPECT_TRUE(dataset_.IsTextField(0));
    EXPECT_EQ(dataset_.RecNo(), -1);
}

TEST_F(DatasetTest, MoveRecordUpExchangesWithThePreviousRecordAndFollowsIt) {
    AddFolders({"/b|second", "/a|first"});
    EXPECT_EQ(Shown(), QStringList({"*/a|first", "/b|second"}));
    EXPECT_FALSE(MoveRecordUp(dataset_));  // the first record cannot move up
    EXPECT_EQ(Shown(), QStringList({"*/a|first", "/b|second"}));
    dataset_.MoveTo(1);
    EXPECT_TRUE(MoveRecordUp(dataset_));
    EXPECT_EQ(Shown(), QStringList({"*/b|second", "/a|first"}));
    // Both rows were written: the table now holds the exchanged contents.
    TQvDataset stored;
    // /b was inserted first and /a second. Moving up exchanges the contents of the two rows and
    // leaves the rows in place, so by rowid /a now comes first.
    ASSERT_TRUE(
        stored.Open(connection_, QStringLiteral("select * from  DataFolderPath order by rowid")));
    EXPECT_EQ(stored.Value(0, 0).toString(), QStringLiteral("/a"));
    EXPECT_EQ(stored.Value(0, 1).toString(), QStringLiteral("first"));
    EXPECT_EQ(stored.RecordCount(), 2);
}

TEST_F(DatasetTest, MoveRecordDownStopsAtTheLastRecord) {
    AddFolders({"/a|1", "/b|2", "/c|3"});
    // The moved record stays current, so the second call carries it on: a b c becomes b a c, then
    // b c a.
    EXPECT_TRUE(MoveRecordDown(dataset_));
    EXPECT_TRUE(MoveRecordDown(dataset_));
    EXPECT_EQ(Shown(), QStringList({"/b|2", "/c|3", "*/a|1"}));
    EXPECT_FALSE(MoveRecordDown(dataset_));
    EXPECT_EQ(Shown(), QStringList({"/b|2", "/c|3", "*/a|1"}));
}

TEST_F(DatasetTest, EmptyValuesAreStoredAsEmptyTextOrZero) {
    MakePlainDatabase(dir_.filePath(QStringLiteral("Mixed.mdb")),
                      "create table T (Name TEXT, Count INTEGER);"
                      "insert into T values ('one', 5);"
                      "insert into T values (null, null);");
    const auto mixed = OpenForTest(dir_.filePath(QStringLiteral("Mixed.mdb")));
    TQvDataset dataset;
    ASSERT_TRUE(dataset.Open(mixed, QStringLiteral("select Name, Count from T order by rowid")));
    EXPECT_FALSE(dataset.IsTextField(1));
    EXPECT_FALSE(dataset.Value(1, 0).isValid());  // Null
    // The exchange writes both records back, and a Null doesn't survive that: it becomes empty
    // text in the text column and 0 in the number column.
    ASSERT_TRUE(MoveRecordDown(dataset));
    TQvDataset stored;
    ASSERT_TRUE(stored.Open(mixed, QStringLiteral("select Name, Count from T order by rowid")));
    EXPECT_EQ(stored.Value(0, 0), QVariant(QString(QLatin1String(""))));
    EXPECT_EQ(stored.Value(0, 1), QVariant(qlonglong(0)));
    EXPECT_EQ(stored.Value(1, 0), QVariant(QStringLiteral("one")));
    EXPECT_EQ(stored.Value(1, 1), QVariant(qlonglong(5)));
}

TEST_F(DatasetTest, ClickingATitleSortsAscendingThenDescending) {
    AddFolders({"/b|x", "/c|z", "/a|y"});
    // Starts empty and gets one flag for each column, flipped by each click. Column 1 goes to true
    // (ascending), then false (descending); column 0 goes to true, which gives {true, false} at
    // the end. The current record stays /b wherever it lands.
    std::vector<bool> flags;
    dataset_.MoveTo(1);  // /b
    ToggleColumnSort(flags, dataset_, 1);
    EXPECT_EQ(Shown(), QStringList({"*/b|x", "/a|y", "/c|z"}));
    ToggleColumnSort(flags, dataset_, 1);
    EXPECT_EQ(Shown(), QStringList({"/c|z", "/a|y", "*/b|x"}));
    ToggleColumnSort(flags, dataset_, 0);
    EXPECT_EQ(Shown(), QStringList({"/a|y", "*/b|x", "/c|z"}));
    EXPECT_EQ(flags, std::vector<bool>({true, false}));
}

TEST_F(DatasetTest, SortingAnEmptyOrClosedDatasetDoesNothing) {
    std::vector<bool> flags;
    TQvDataset closed;
    ToggleColumnSort(flags, closed, 0);
    Reopen();
    ToggleColumnSort(flags, dataset_, 0);
    // No flag was flipped, so the first click after records arrive still sorts ascending.
    EXPECT_TRUE(flags.empty());
}

TEST_F(DatasetTest, AppendAndDeleteWriteThrough) {
    AddFolders({"/a|1", "/b|2"});
    ASSERT_TRUE(dataset_.Delete(0));
    // The record after the deleted one takes its place and becomes current.
    EXPECT_EQ(Shown(), QStringList({"*/b|2"}));
    Reopen();
    EXPECT_EQ(Shown(), QStringList({"*/b|2"}));
}

TEST_F(DatasetTest, OnlySelectsOnOneTableCanBeWrittenBack) {
    TQvDataset dataset;
    EXPECT_FALSE(dataset.Open(connection_, QStringLiteral("delete from DataFolderPath")));
    AddFolders({"/a|1"});
    // A computed column can be read, but it has no table column to write to, so the dataset opens
    // and then refuses Append and Post.
    ASSERT_TRUE(dataset.Open(
        connection_, QStringLiteral("select OpenDataFolderPath || 'x' as p from DataFolderPath")));
    EXPECT_EQ(dataset.Value(0, 0).toString(), QStringLiteral("/ax"));
    EXPECT_FALSE(dataset.Append({QStringLiteral("y")}));
    EXPECT_FALSE(dataset.Post(0, {QStringLiteral("y")}));
}

}  // namespace
}  // namespace tavlo
