/*
 * Each test runs RowInserter against a fresh in-memory SQLite database, then questions the
 * connection itself to see what the inserter left there. Start needs the table Data to exist, Add
 * hands over rows, and Finish gives the verdict on them. The connection belongs to the fixture and
 * outlives the inserters, which are locals of their tests.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "storage/RowInserter.h"
#include "storage/SqliteSupport.h"
#include "storage/Statements.h"

namespace tavlo {
namespace {

class RowInserterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(InitialiseDataAccess());
        ASSERT_EQ(OpenMemoryDatabase(nullptr, 0, &db_), SQLITE_OK);
    }
    void TearDown() override { sqlite3_close(db_); }

    // Without the table the prepare fails and leaves the statement null, stepping null yields no
    // row, and the result is -1, so a missing table differs from an empty one.
    int StoredRows() {
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(db_, "select count(*) from Data", -1, &count, nullptr);
        const int rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : -1;
        sqlite3_finalize(count);
        return rows;
    }

    sqlite3* db_ = nullptr;
};

TEST_F(RowInserterTest, AConnectionWithoutTheTableCannotStart) {
    EXPECT_EQ(RowInserter::Start(db_), nullptr);
    EXPECT_NE(std::string(sqlite3_errmsg(db_)).find("Data"), std::string::npos)
        << sqlite3_errmsg(db_);
}

TEST_F(RowInserterTest, AFullDatabaseStopsTheRowsAndSaysWhy) {
    // A database that cannot grow beyond a few pages stands in for a full disk.
    ASSERT_TRUE(ExecuteSimple(db_, kCreatePackageTable));
    // Eight pages of SQLite's default 4096 bytes are 32768 bytes, too few for 164 paths of 200
    // bytes, so the 20000 rows below cannot fit.
    ASSERT_TRUE(ExecuteSimple(db_, "PRAGMA max_page_count=8"));
    const std::unique_ptr<RowInserter> inserter = RowInserter::Start(db_);
    ASSERT_NE(inserter, nullptr);
    const std::string path(200, 'p');
    bool accepted = true;
    for (int i = 0; i < 20000 && accepted; ++i)
        accepted = inserter->Add(i, 0, "Local OR LAN", path, {});
    // Which row is refused first is left open; Finish has to report the failure either way.
    EXPECT_FALSE(inserter->Finish());
    EXPECT_EQ(sqlite3_errcode(db_), SQLITE_FULL) << sqlite3_errmsg(db_);
}

TEST_F(RowInserterTest, TheTableGoesWithTheInserter) {
    // The batch table points into the inserter, so no statement may reach it afterwards.
    ASSERT_TRUE(ExecuteSimple(db_, kCreatePackageTable));
    {
        const std::unique_ptr<RowInserter> inserter = RowInserter::Start(db_);
        ASSERT_NE(inserter, nullptr);
        ASSERT_TRUE(inserter->Add(3, 1, "MAIL", "a@b", "d"));
        ASSERT_TRUE(inserter->Finish());
    }
    EXPECT_EQ(StoredRows(), 1);
    EXPECT_FALSE(ExecuteSimple(db_, "select * from tavlo_row_batch"));
    // A second inserter on the same connection registers the table afresh.
    const std::unique_ptr<RowInserter> again = RowInserter::Start(db_);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(again->Add(4, 0, "MAIL", "c@d", {}));
    ASSERT_TRUE(again->Finish());
    EXPECT_EQ(StoredRows(), 2);
}

}  // namespace
}  // namespace tavlo
