/*
 * Checks an editable list of data folders and remarks backed by the DataFolderPath table of a
 * scratch database. A test usually puts rows into the table directly, opens the list, then edits,
 * moves, sorts or deletes through it. Shown reads what the list presents and Stored reads the
 * table through a query of its own, so a change that reached only one of them is noticed. The
 * scripted person supplies the answers to questions and records the messages, including refusals.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "packages/Listofdatafolderpath.h"
#include "storage/Database.h"
#include "storage/ProgramDatabases.h"
#include "storage/StorageTestSupport.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

using test::ScriptedPerson;

class DataFolderPathListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        database_ = EnsureScratchDatabase(dir_.path());
        ASSERT_FALSE(database_.isEmpty());
    }

    // Writes past the list on a separate connection, so the tests call it before Open. Each row
    // needs one bar: "/b|second" gives folder and remark, and "|empty folder" gives an empty
    // folder.
    void Insert(const QStringList& rows) {
        const auto connection = test::OpenForTest(database_);
        for (const QString& row : rows) {
            const QStringList cells = row.split(u'|');
            TQvQuery query;
            query.SetConnection(connection);
            ASSERT_TRUE(query.Prepare(
                "insert into DataFolderPath (OpenDataFolderPath, Remark) values (?1, ?2)"));
            // Bound parameters count from 1, matching ?1 and ?2, while the result columns read in
            // Stored count from 0.
            query.BindText(1, cells[0]);
            query.BindText(2, cells[1]);
            ASSERT_TRUE(query.Execute());
        }
    }
    // The table in stored order, as "folder|remark".
    QStringList Stored() const {
        // Ordering by rowid shows which stored row holds which contents, whatever order the list
        // displays.
        TQvQuery query;
        EXPECT_TRUE(
            OpenQuery(query, "select OpenDataFolderPath, Remark from DataFolderPath order by rowid",
                      database_));
        QStringList rows;
        while (query.Step()) rows << query.Text(0) + u'|' + query.Text(1);
        return rows;
    }
    QStringList Shown() const {
        QStringList rows;
        for (int row = 0; row < list_.RowCount(); ++row)
            rows << list_.Text(row, 0) + u'|' + list_.Text(row, 1);
        return rows;
    }
    void Open() {
        ASSERT_TRUE(list_.Open(database_));
        list_.SetPathColumnName(QStringLiteral("PathOfDatapackage"));
    }

    QTemporaryDir dir_;
    QString database_;
    ScriptedPerson person_;
    // Declared after person_, which it is given: members are built in this order and destroyed in
    // reverse, so the person outlives the list.
    TQvDataFolderPathList list_{person_};
};

TEST_F(DataFolderPathListTest, AnEmptyTableOffersNothing) {
    Open();
    EXPECT_EQ(list_.RowCount(), 0);
    EXPECT_EQ(list_.CurrentRow(), -1);
    EXPECT_FALSE(list_.CanDelete());
    EXPECT_FALSE(list_.CanMoveUp());
    EXPECT_FALSE(list_.CanMoveDown());
    EXPECT_EQ(list_.ChosenPath(), "");
    list_.DeleteCurrent();  // asks nothing
    EXPECT_TRUE(person_.Texts().isEmpty());
}

TEST_F(DataFolderPathListTest, ShowsFoldersInOrderUnderTheirNames) {
    // Inserted in reverse, so the expected order has to come from the list and not from the table.
    Insert({"/b|second", "/a|first"});
    Open();
    EXPECT_EQ(list_.ColumnName(0), "PathOfDatapackage");
    EXPECT_EQ(list_.ColumnName(1), "Remarks");
    EXPECT_EQ(Shown(), QStringList({"/a|first", "/b|second"}));
    EXPECT_EQ(list_.CurrentRow(), 0);
    EXPECT_TRUE(list_.CanDelete());
    EXPECT_FALSE(list_.CanMoveUp());
    EXPECT_TRUE(list_.CanMoveDown());
}

TEST_F(DataFolderPathListTest, ANewRowIsStoredByItsFirstEditOnly) {
    Open();
    list_.Add();
    EXPECT_EQ(list_.RowCount(), 1);
    EXPECT_TRUE(list_.IsNewRow(0));
    EXPECT_FALSE(list_.CanDelete());  // the table still holds nothing
    // The first edit stores the row and ends its new state; the remark set next must update that
    // same row, as Stored finds one row and not two.
    ASSERT_TRUE(list_.SetText(0, 0, QStringLiteral("/music")));
    EXPECT_FALSE(list_.IsNewRow(0));
    ASSERT_TRUE(list_.SetText(0, 1, QStringLiteral("songs")));
    EXPECT_EQ(Stored(), QStringList({"/music|songs"}));
    // An untouched new row goes away when the person moves off it.
    list_.Add();
    EXPECT_EQ(list_.RowCount(), 2);
    // Moving the cursor is what discards the unstored row; the table never had it, so the stored
    // rows stay the same.
    list_.SetCurrentRow(0);
    EXPECT_EQ(list_.RowCount(), 1);
    EXPECT_EQ(Stored(), QStringList({"/music|songs"}));
}

// One folder typed in another spelling used to be stored as a second row.
TEST_F(DataFolderPathListTest, AFolderIsListedOnceHoweverItIsSpelt) {
    const QString folder = dir_.path() + "/pkg";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::link(folder, dir_.path() + "/link"));
    Insert({folder + "|mine", "/other|theirs"});
    Open();
    const QString refusal = "The folder [%1] is already in the list as [" + folder + "].";
    const QString spellings[] = {folder,
                                 folder + "/",
                                 folder + "//",
                                 " " + folder + " ",
                                 dir_.path() + "//pkg",
                                 dir_.path() + "/./pkg",
                                 dir_.path() + "/link/"};
    // Rows are shown sorted by folder, and whether the temporary folder comes before /other
    // depends on its path, so the row is looked up.
    const int otherRow = list_.Text(0, 0) == folder ? 1 : 0;
    for (const QString& spelling : spellings) {
        SCOPED_TRACE(spelling.toStdString());
        person_.ClearTexts();
        list_.Add();
        // Two rows are stored, so the added one is row 2.
        EXPECT_FALSE(list_.SetText(2, 0, spelling));
        list_.SetCurrentRow(0);  // the row never stored goes
        EXPECT_FALSE(list_.SetText(otherRow, 0, spelling));
        // One refusal comes from the new row and one from changing the other row; both quote the
        // spelling without its outer spaces.
        EXPECT_EQ(person_.Texts(), QStringList(2, refusal.arg(spelling.trimmed())));
        EXPECT_EQ(Stored(), QStringList({folder + "|mine", "/other|theirs"}));
    }
    // Its own row may take another spelling of it.
    person_.ClearTexts();
    // The duplicate check must leave out the row being edited, or a folder could not be respelt in
    // place.
    EXPECT_TRUE(list_.SetText(1 - otherRow, 0, folder + "/"));
    EXPECT_TRUE(person_.Texts().isEmpty());
    EXPECT_EQ(Stored(), QStringList({folder + "/|mine", "/other|theirs"}));
}

TEST_F(DataFolderPathListTest, MovingExchangesContentsAndTheCursorFollows) {
    Insert({"/a|1", "/b|2", "/c|3"});
    Open();
    list_.MoveUp();  // the first row stays
    EXPECT_EQ(Shown(), QStringList({"/a|1", "/b|2", "/c|3"}));
    list_.MoveDown();
    EXPECT_EQ(Shown(), QStringList({"/b|2", "/a|1", "/c|3"}));
    EXPECT_EQ(list_.CurrentRow(), 1);
    list_.MoveDown();
    EXPECT_EQ(list_.CurrentRow(), 2);
    EXPECT_FALSE(list_.CanMoveDown());
    EXPECT_TRUE(list_.CanMoveUp());
    // The contents moved between the rows while the rowids stayed: two moves down took /a from the
    // first rowid to the third, and /b and /c each went up one.
    EXPECT_EQ(Stored(), QStringList({"/b|2", "/c|3", "/a|1"}));
}

TEST_F(DataFolderPathListTest, TheSameTitleSortsAscendingThenDescending) {
    Insert({"/b|x", "/a|z", "/c|y"});
    Open();
    list_.SortByColumn(1);
    EXPECT_EQ(Shown(), QStringList({"/b|x", "/c|y", "/a|z"}));
    list_.SortByColumn(1);
    EXPECT_EQ(Shown(), QStringList({"/a|z", "/c|y", "/b|x"}));
    // Choosing another column starts ascending again, although the last sort was descending.
    list_.SortByColumn(0);
    EXPECT_EQ(Shown(), QStringList({"/a|z", "/b|x", "/c|y"}));
}

TEST_F(DataFolderPathListTest, DeleteAsksFirst) {
    Insert({"/a|1", "/b|2"});
    Open();
    list_.SetCurrentRow(1);
    // The answer is set before the call that asks; Cancel must leave both rows in the table.
    person_.Answer(PersonInterface::Cancel);
    list_.DeleteCurrent();
    EXPECT_EQ(Stored().size(), 2);
    person_.Answer(PersonInterface::Ok);
    list_.DeleteCurrent();
    EXPECT_EQ(Stored(), QStringList({"/a|1"}));
    EXPECT_EQ(person_.Texts(),
              QStringList({"Sure to delete current record?", "Sure to delete current record?"}));
    EXPECT_EQ(person_.AllShown().front().icon, PersonInterface::Icon::Question);
    // The deleted row was the last one, so the cursor falls back to the row before it.
    EXPECT_EQ(list_.CurrentRow(), 0);
    person_.Answer(PersonInterface::Ok);
    list_.DeleteCurrent();
    EXPECT_FALSE(list_.CanDelete());
    // With no rows left the cursor returns to -1, as for a table that was empty from the start.
    EXPECT_EQ(list_.CurrentRow(), -1);
}

TEST_F(DataFolderPathListTest, TheChosenPathIsTheCurrentFolderTrimmed) {
    Insert({"  /a  |1", "|empty folder"});
    Open();
    EXPECT_EQ(list_.Text(0, 0), "");  // "" sorts before "  /a  "
    EXPECT_EQ(list_.ChosenPath(), "");
    list_.SetCurrentRow(1);
    EXPECT_EQ(list_.ChosenPath(), "/a");
    list_.Add();
    // Add makes the new row current, and its folder is still empty, so the path chosen before no
    // longer counts.
    EXPECT_EQ(list_.ChosenPath(), "");
}

TEST_F(DataFolderPathListTest, ADatabaseThatCannotBeOpenedIsTold) {
    // The parent folder does not exist either; Open has to report this through the person and
    // return false, leaving the list empty.
    EXPECT_FALSE(list_.Open(dir_.path() + "/missing/TempData.mdb"));
    EXPECT_EQ(person_.Texts(), QStringList({"Database connected error!\nNo file " + dir_.path() +
                                            "/missing/TempData.mdb"}));
    EXPECT_EQ(list_.RowCount(), 0);
}

}  // namespace
}  // namespace tavlo
