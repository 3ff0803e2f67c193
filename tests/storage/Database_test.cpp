/*
 * Runs the storage helpers on real database files in a temporary folder. Most tests start from a
 * Data.mdb with three rows, act on it through a query or a single statement, and then read the
 * rows, the connection or the failure back. A failure comes back as a value with its message,
 * cause and icon, and several tests check that the scripted person was shown nothing. The scratch
 * tests at the end send their statements over one shared connection, so what one query writes the
 * next one reads.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "storage/Database.h"
#include "storage/ProgramDatabases.h"
#include "storage/StorageTestSupport.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

using namespace test;

// The file name decides whether a given password counts, in whatever case it is written. The whole
// name has to fit and not just its ending: MyData.mdb gets an empty password although Given1 was
// passed.
TEST(ResolvePassword, OnlyThePackageDatabasesTakeAPassword) {
    const struct {
        const char* path;
        // No value means that the caller gave no password, which is not the same as giving an
        // empty one, though both resolve to an empty string here.
        std::optional<QString> given;
        const char* expected;
    } cases[] = {
        {"/p/Tavlo/DATA.MDB", std::nullopt, ""},  // none given is none
        {"/p/Tavlo/Data.mdb", QStringLiteral("Given1"), "Given1"},
        {"/p/Tavlo/data.mdb", QString(), ""},  // an empty one given is used as it is
        {"/p/Tavlo/~data.MDB", QStringLiteral("Given1"), "Given1"},
        {"/p/Tavlo/~Data.mdb", QStringLiteral("Given1"), "Given1"},
        {"/p/Tavlo/TempData.mdb", QStringLiteral("Given1"), ""},
        {"/p/Tavlo/TemplateData.mdb", std::nullopt, ""},
        // Copies on the way to Data.mdb or set aside hold its rows: as secret as it is.
        {"/p/Tavlo/Data.mdb.tavlo-new-k3j9", QStringLiteral("Given1"), "Given1"},
        {"/p/Tavlo/Data.mdb.tavlo-tmp-Ab12Cd", QStringLiteral("Given1"), "Given1"},
        {"/p/Tavlo/Data.mdb.damaged-20261214-081500", QStringLiteral("Given1"), "Given1"},
        {"/p/Tavlo/TempData.mdb.tavlo-tmp-Ab12Cd", QStringLiteral("Given1"), ""},
        {"/p/Tavlo/MyData.mdb", QStringLiteral("Given1"), ""},
        {"/p/Data.mdb/other.mdb", std::nullopt, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolvePassword(QString::fromLatin1(c.path), c.given), QLatin1String(c.expected))
            << c.path;
}

// QString copies share one buffer until one of them changes, so wiping the characters in place
// could reach every other holder. After the copy is wiped the original must still read Abc1.
TEST(PrivateCopy, SharesNothingWithTheOriginal) {
    const QString original = QStringLiteral("Abc1");
    QString copy = PrivateCopy(original);
    EXPECT_EQ(copy, original);
    WipePassword(copy);
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_EQ(original, QStringLiteral("Abc1"));
}

TEST(DataAccess, IsAvailable) {
    EXPECT_TRUE(IsDataAccessAvailable());
}

// Googletest builds a new fixture for each test, so each one gets its own folder and its own three
// rows, and no test sees another's changes.
class DatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        data_ = dir_.filePath(QStringLiteral("Data.mdb"));
        // A row is written as node, file index, kind, place and description with bars between
        // them; "0|0|Local OR LAN|/a|" has an empty description.
        MakeDataDatabase(data_, {"0|0|Local OR LAN|/a|", "1|0|MAIL|m@x|", "1|1|FTP|ftp://y|"});
    }

    ScriptedPerson person_;
    QTemporaryDir dir_;
    QString data_;
};

// The log SQLite keeps beside a file is read over whatever file bears the name: a save
// must fold it into the file it replaces, or find out that another program still writes.
TEST_F(DatabaseTest, FoldingInAWriteAheadLogLeavesNothingBesideTheFile) {
    // What must be left at the end: the three rows of SetUp and row 2, but not row 3, which is
    // inserted and deleted again on the way.
    const QStringList rows{"0|0|Local OR LAN|/a|", "1|0|MAIL|m@x|", "1|1|FTP|ftp://y|",
                           "2|0|MAIL|left@log|"};
    EXPECT_TRUE(FoldInWriteAheadLog(data_));  // no log: nothing to do
    SwitchToWriteAheadLog(data_, "INSERT INTO Data VALUES (2, 0, 'MAIL', 'left@log', '')");
    // Without a log beside the file the folding below would have nothing to do, and the test would
    // prove nothing.
    ASSERT_TRUE(QFileInfo::exists(data_ + "-wal"));
    {
        // The holder lives only in this block. The second half of the test needs it gone, because
        // folding is refused as long as another program has the database open.
        const DatabaseHolder holder(data_, "INSERT INTO Data VALUES (3, 0, 'MAIL', 'held', '')");
        ASSERT_TRUE(holder.Holds());

        const Done held = FoldInWriteAheadLog(data_);
        ASSERT_FALSE(held);
        EXPECT_EQ(held.Why().Text(),
                  "Another program has " + data_ + " open: its write-ahead log " + data_ +
                      "-wal stays beside it until that program closes the database");
    }
    // Takes out the row the holder added and leaves a log behind once more, this time with nobody
    // holding the file.
    SwitchToWriteAheadLog(data_, "DELETE FROM Data WHERE NodeAbsoluteIndex = 3");
    ASSERT_TRUE(QFileInfo::exists(data_ + "-wal"));

    const Done folded = FoldInWriteAheadLog(data_);
    // Why() is asked only of a failure; a success streams an empty text instead.
    EXPECT_TRUE(folded) << (folded ? "" : folded.Why().Text().toStdString());
    EXPECT_EQ(FolderEntries(dir_.path()), QStringList{"Data.mdb"});
    // Row 2 was written in write-ahead mode and row 3 was deleted in it, so these rows show that
    // the log's changes went into the file and were not thrown away with the log.
    EXPECT_EQ(ReadDataRows(data_, {}, Access::ReadOnly), rows);
}

// The statement says "data" where the table is called Data; SQLite compares table names without
// regard to case.
TEST_F(DatabaseTest, OpenQueryMatchesTablesIgnoringCase) {
    TQvQuery query;
    ASSERT_TRUE(OpenQuery(query, QLatin1String(kOpenPackageLinks), data_));
    // The query keeps the text exactly as it was given, both spaces included.
    EXPECT_EQ(query.Statement(), QLatin1String("select * from  data"));
    int rows = 0;
    while (query.Step()) ++rows;
    EXPECT_EQ(rows, 3);
    EXPECT_TRUE(person_.Texts().isEmpty());
}

TEST_F(DatabaseTest, OpenQueryFailureIsTheConnectionMessageWithItsCause) {
    const QString missing = dir_.filePath(QStringLiteral("none/Data.mdb"));
    TQvQuery query;
    const Opened<void> opened = OpenQuery(query, QLatin1String(kOpenPackageTable), missing);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.Why().kind, OpenError::MissingFile);
    // A failed open must leave the query with neither an open statement nor a connection, so that
    // nothing later runs on a half-made one.
    EXPECT_FALSE(query.IsOpen());
    EXPECT_FALSE(query.Connection());
    // The text for the person is the message, a line break and then the cause, which names the
    // file.
    EXPECT_EQ(opened.Why().Text(), "Database connected error!\nNo file " + missing);
    EXPECT_EQ(opened.Why().icon, PersonInterface::Icon::Error);
    EXPECT_TRUE(person_.Texts().isEmpty());
}

TEST_F(DatabaseTest, OpenQueryUsesTheGivenPassword) {
    EncryptDatabase(data_, QStringLiteral("Pass1"));
    TQvQuery query;
    const StorageOptions cheap = test::TestStorage();
    // One query serves all three opens, so a success is tried after a failure and a failure after
    // a success.
    const auto open = [&](const std::optional<QString>& password) {
        return KindOf(OpenQuery(query, QLatin1String(kOpenPackageTable), data_, password, cheap));
    };
    // Giving no password and giving a wrong one are different kinds of failure, so a caller can
    // tell whether to ask for the first time or again.
    EXPECT_EQ(open(std::nullopt), OpenError::NeedsPassword);
    EXPECT_EQ(open(QStringLiteral("Pass1")), OpenError::None);
    EXPECT_EQ(open(QStringLiteral("Nope1")), OpenError::WrongPassword);
}

TEST_F(DatabaseTest, AValidDatabaseWithoutTableDataFailsCleanly) {
    const QString other = dir_.filePath(QStringLiteral("Other.mdb"));
    MakePlainDatabase(other, "create table Something (x)");
    TQvQuery query;
    const Opened<void> opened = OpenQuery(query, QLatin1String(kOpenPackageTable), other);
    ASSERT_FALSE(opened);
    // The file is sound SQLite and opens; it is the statement that fails. A package database
    // without its Data table still counts as damaged.
    EXPECT_EQ(opened.Why().kind, OpenError::Damaged);
    EXPECT_TRUE(opened.Why().Text().startsWith(kShortConnectionMessage))
        << opened.Why().Text().toStdString();
}

TEST_F(DatabaseTest, ExecStatementFailsWithTheCallersMessageAndTheCause) {
    EXPECT_TRUE(ExecStatement(QLatin1String(kClearPackageLinks), data_, std::nullopt, true,
                              QStringLiteral("Failed!")));
    EXPECT_EQ(ReadDataRows(data_), QStringList());
    // No table has this name, so the statement itself fails while the file can be opened. The
    // caller's words become the message, and the cause names both the table and the file.
    const Done failed = ExecStatement(QStringLiteral("Delete from Nothing"), data_, std::nullopt,
                                      true, QStringLiteral("Failed!"));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.Why().message, "Failed!");
    EXPECT_TRUE(failed.Why().cause.contains("Nothing")) << failed.Why().cause.toStdString();
    EXPECT_TRUE(failed.Why().cause.contains(data_)) << failed.Why().cause.toStdString();
    EXPECT_EQ(failed.Why().icon, PersonInterface::Icon::Error);
    EXPECT_TRUE(person_.Texts().isEmpty());
}

TEST_F(DatabaseTest, ExecStatementIsRefusedWhileAnotherHoldsTheFileExclusively) {
    TQvConnection holder(test::TestStorage());
    // The last argument asks for exclusive access, which keeps the statement below from getting at
    // the file.
    ASSERT_TRUE(holder.Open(data_, QString(), true));
    EXPECT_FALSE(ExecStatement(QLatin1String(kClearPackageLinks), data_, std::nullopt, true, {}));
    // Reading the rows back opens the file again, so the exclusive hold has to end first. Three
    // rows then show that the refused statement deleted nothing.
    holder.Close();
    EXPECT_EQ(ReadDataRows(data_).size(), 3);
}

TEST_F(DatabaseTest, ReopenQueryAndDeleteAllWorkOnTheQuerysConnection) {
    TQvQuery query;
    ASSERT_TRUE(OpenQuery(query, QLatin1String(kOpenPackageLinks), data_));
    const auto connection = query.Connection();
    // A transaction belongs to its connection. If DeleteAll or ReopenQuery worked on another one,
    // the rollback below would not bring the rows back.
    ASSERT_TRUE(connection->BeginTransaction());
    ASSERT_TRUE(DeleteAll(query, Table::Data, person_));
    // The busy state DeleteAll enters must be left again, here after a success and at the end of
    // the test after a failure.
    EXPECT_EQ(person_.BusyDepth(), 0);
    EXPECT_EQ(query.Connection(), connection);
    // DeleteAll runs through the query it is given and replaces its statement, so the query must
    // be reopened before it can read rows again.
    EXPECT_EQ(query.Statement(), QLatin1String("Delete from Data"));
    ASSERT_TRUE(ReopenQuery(query, QLatin1String(kOpenPackageLinks)));
    // Inside the transaction the connection sees its own delete, so there is no first row; after
    // the rollback there is one again.
    EXPECT_FALSE(query.Step());
    ASSERT_TRUE(connection->Rollback());
    ASSERT_TRUE(ReopenQuery(query, QLatin1String(kSelectPackageLinks)));
    EXPECT_TRUE(query.Step());
    const Done missing = ReopenQuery(query, QStringLiteral("select * from  Missing"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Why().message, kShortConnectionMessage);
    EXPECT_TRUE(missing.Why().cause.contains(data_)) << missing.Why().cause.toStdString();
    EXPECT_FALSE(DeleteAll(query, Table::FileInfo, person_));  // no such table here
    EXPECT_EQ(person_.BusyDepth(), 0);
}

TEST_F(DatabaseTest, AttachOwnConnectionGivesTheQueryAConnectionOfItsOwn) {
    const QString scratch = EnsureScratchDatabase(dir_.path());
    TQvQuery query;
    ASSERT_TRUE(OpenQuery(query, QLatin1String(kOpenScratchLinks), scratch));
    const auto first = query.Connection();
    const auto own = AttachOwnConnection(query);
    ASSERT_TRUE(own);
    EXPECT_NE(*own, first);
    EXPECT_EQ(query.Connection(), *own);
    // The statement moves along to the new connection and is open there, so the caller need not
    // open it again.
    EXPECT_EQ(query.Statement(), QLatin1String(kOpenScratchLinks));
    EXPECT_TRUE(query.IsOpen());
    EXPECT_TRUE(person_.Texts().isEmpty());
}

TEST_F(DatabaseTest, AttachOwnConnectionFailureLeavesTheQueryAsItWas) {
    TQvQuery query;
    ASSERT_TRUE(OpenQuery(query, QLatin1String(kOpenPackageTable), data_));
    const auto first = query.Connection();
    QFile::remove(data_);  // the file the new connection would open
    const auto own = AttachOwnConnection(query);
    ASSERT_FALSE(own);
    // The new connection has to be open before the query gives up the old one; a failure therefore
    // changes neither its connection nor its statement.
    EXPECT_EQ(query.Connection(), first);
    EXPECT_EQ(query.Statement(), QLatin1String(kOpenPackageTable));
    // This failure carries the message alone, without a cause, and a warning icon where a failed
    // OpenQuery has an error icon.
    EXPECT_EQ(own.Why().Text(), "Database connected error!");
    EXPECT_EQ(own.Why().icon, PersonInterface::Icon::Warning);
    EXPECT_TRUE(person_.AllShown().empty());
}

class ScratchStatementsTest : public DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        scratch_ = OpenForTest(EnsureScratchDatabase(dir_.path()));
    }

    // Adds one link. Values are bound by position, so their order must match the parameters of
    // kInsertScratchLink. A failed ASSERT leaves only this helper: the test is marked as failed
    // but runs on.
    void Insert(int node, int index, const QString& path, bool isFile, bool isFolder) {
        TQvQuery query;
        query.SetConnection(scratch_);
        ASSERT_TRUE(query.Prepare(QLatin1String(kInsertScratchLink)));
        query.BindInteger(1, node);
        query.BindInteger(2, index);
        query.BindText(3, LinkKindLocal());
        query.BindText(4, path);
        // The listing sorts by this upper-case spelling of the path, while the path itself keeps
        // its case.
        query.BindText(5, path.toUpper());
        query.BindText(6, QString());
        query.BindInteger(7, isFile);
        query.BindInteger(8, isFolder);
        ASSERT_TRUE(query.Execute()) << query.ErrorText().toStdString();
    }

    static QString LinkKindLocal() { return QStringLiteral("Local OR LAN"); }

    // Runs a statement on the shared connection and collects one column of its rows in order. It
    // checks with EXPECT because googletest's ASSERT macros cannot be used in a function that
    // returns a value.
    QStringList Select(const char* statement, int column) {
        TQvQuery query;
        query.SetConnection(scratch_);
        EXPECT_TRUE(query.Prepare(QLatin1String(statement)));
        QStringList values;
        while (query.Step()) values << query.Text(column);
        return values;
    }

    std::shared_ptr<TQvConnection> scratch_;
};

TEST_F(ScratchStatementsTest, LinkedFilesListFoldersFirstThenFilesEachByUpperPath) {
    Insert(0, 0, QStringLiteral("/b/file.txt"), true, false);
    Insert(1, 0, QStringLiteral("/Z"), false, true);
    // Neither a file nor a folder, so the listing must leave it out.
    Insert(2, 0, QStringLiteral("https://example.org"), false, false);
    Insert(3, 0, QStringLiteral("/a/file.txt"), true, false);
    Insert(4, 0, QStringLiteral("/a"), false, true);
    // By upper-case path "/A" comes before "/Z". Compared as written, "/Z" would come first, since
    // capitals sort before small letters.
    EXPECT_EQ(Select(kSelectLinkedFiles, 3),
              QStringList({"/a", "/Z", "/a/file.txt", "/b/file.txt"}));
}

TEST_F(ScratchStatementsTest, PointingALinkAtItsCopyTakesThePathAsAParameter) {
    Insert(0, 0, QStringLiteral("/a"), false, true);
    Insert(0, 1, QStringLiteral("/b"), true, false);
    // Quotes of both kinds, a semicolon, a second statement and a comment sign: pasted into the
    // SQL this would break or change the statement, but bound as a parameter it is only text.
    const QString tricky = QStringLiteral("/x/it's \"quoted\"; delete from FileInfo; --");
    TQvQuery update;
    update.SetConnection(scratch_);
    ASSERT_TRUE(update.Prepare(QLatin1String(kPointScratchLinkAtCopy)));
    update.BindText(1, tricky);
    // Node 0 and file index 1 pick the second link alone; "/a" has the same node and must keep its
    // path.
    update.BindInteger(2, 0);
    update.BindInteger(3, 1);
    ASSERT_TRUE(update.Execute());
    EXPECT_EQ(Select(kSelectScratchLinks, 3), QStringList({"/a", tricky}));
    TQvQuery clear;
    clear.SetConnection(scratch_);
    // This query was only given a connection and never had a statement, which is enough for
    // DeleteAll.
    ASSERT_TRUE(DeleteAll(clear, Table::FileInfo, person_));
    EXPECT_EQ(Select(kOpenScratchLinks, 3), QStringList());
}

}  // namespace
}  // namespace tavlo
