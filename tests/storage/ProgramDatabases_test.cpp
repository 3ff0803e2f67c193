/*
 * Checks that the scratch and template databases are made with their tables when missing, and that
 * an existing template database is kept. The Ensure functions take the program folder as an
 * argument; ScratchDatabase and TemplateDatabase take none, so their test sets up a
 * TemporaryProgramFolder first. Returned paths are compared, and files are reopened to read their
 * columns or rows.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include "storage/DataTableReader.h"
#include "storage/ProgramDatabases.h"
#include "storage/StorageTestSupport.h"
#include "support/ProgramFolderFixture.h"

namespace tavlo {
namespace {

using namespace test;

// Takes the names from the prepared select, without fetching a row, so an empty table will do. A
// table that cannot be selected from gives an empty list, which fails the caller's comparison.
QStringList Columns(const std::shared_ptr<TQvConnection>& connection, const QString& table) {
    TQvQuery query;
    query.SetConnection(connection);
    if (!query.Prepare(QStringLiteral("select * from  ") + table)) return {};
    QStringList names;
    for (int column = 0; column < query.ColumnCount(); ++column) names << query.ColumnName(column);
    return names;
}

TEST(ProgramDatabases, MissingDatabasesAreMadeWithTheirTables) {
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("program"));
    // Only the program folder is made here; its Tavlo subfolder is left to the Ensure calls.
    ASSERT_TRUE(QDir().mkpath(program));
    const QString scratch = EnsureScratchDatabase(program);
    const QString templ = EnsureTemplateDatabase(program);
    EXPECT_EQ(scratch, program + QStringLiteral("/Tavlo/TempData.mdb"));
    EXPECT_EQ(templ, program + QStringLiteral("/Tavlo/TemplateData.mdb"));
    EXPECT_TRUE(IsPlainSqlite(FileBytes(templ)));
    EXPECT_EQ(Columns(OpenForTest(templ), QStringLiteral("Data")),
              QStringList({"NodeAbsoluteIndex", "FileIndex", "FileDepositary", "FPlaceName",
                           "FileDescription"}));
    const auto connection = OpenForTest(scratch);
    EXPECT_EQ(Columns(connection, QStringLiteral("FileInfo")),
              QStringList({"NodeAbsoluteIndex", "FileIndex", "FileDepositary", "FPlaceName",
                           "UpperFPlaceName", "FileDescription", "IsFile", "IsFolder"}));
    EXPECT_EQ(Columns(connection, QStringLiteral("DataFolderPath")),
              QStringList({"OpenDataFolderPath", "Remark"}));
    EXPECT_EQ(ReadDataRows(templ), QStringList());
}

TEST(ProgramDatabases, AnExistingDatabaseIsLeftAlone) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("TAVLO"))));
    const QString existing = dir.filePath(QStringLiteral("TAVLO/templatedata.MDB"));
    MakeDataDatabase(existing, {"3|0|MAIL|kept|"});
    // The path comes back in the case found on disk, not as Tavlo/TemplateData.mdb.
    EXPECT_EQ(EnsureTemplateDatabase(dir.path()), existing);
    EXPECT_EQ(ReadDataRows(existing), QStringList({"3|0|MAIL|kept|"}));
    // Where names are case-sensitive, a second folder Tavlo made beside TAVLO would show up here.
    EXPECT_EQ(FolderEntries(dir.path()), QStringList({"TAVLO"}));
}

TEST(ProgramDatabases, AFolderThatCannotBeWrittenGivesNoPath) {
    QTemporaryDir dir;
    const ReadOnlyFolder readOnly(dir.path());
    // Some users, such as root, can write despite the folder's rights, and then the failure cannot
    // be provoked.
    if (!readOnly.Active()) GTEST_SKIP() << "cannot make a folder read-only here";
    // Failure is told only by the empty path, so a caller has to check it before opening.
    EXPECT_EQ(EnsureScratchDatabase(dir.path()), QString());
}

TEST(ProgramDatabases, TheProgramUsesItsOwnFolderWhenItCanWriteThere) {
    const test::TemporaryProgramFolder program;
    EXPECT_EQ(ScratchDatabase(), program.Path() + QStringLiteral("/Tavlo/TempData.mdb"));
    const QString templ = TemplateDatabase();
    EXPECT_EQ(templ, program.Path() + QStringLiteral("/Tavlo/TemplateData.mdb"));
    EXPECT_EQ(ReadDataRows(templ), QStringList());
}

}  // namespace
}  // namespace tavlo
