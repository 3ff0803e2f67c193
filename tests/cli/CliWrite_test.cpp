/*
 * Runs the commands that write a package (resave, new and passwd), and also wrong usage and help,
 * and judges them by exit code, by both output streams and by what the folder holds afterwards.
 * The tests share nothing on disk: those that need a package or folder make their own. Where a
 * command must change nothing, FolderState is taken before it and compared after it. Where it does
 * write, the outline bytes and the database rows are compared with lists kept here: resave has to
 * leave siblings in sorted order, while passwd has to keep the rows in the order they had.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <map>

#include "cli/CliTestSupport.h"
#include "packages/OpenPackage.h"
#include "storage/StorageTestSupport.h"

namespace tavlo {
namespace {

using namespace test;

// Each row reads node index, link number within the node, kind, path and description, so the two
// rows starting with 1 are both links of Notes. Work (0) and Deep (2) have no links and therefore
// no row. The markers %1 and %2 stand for values that differ from one sample package to the next.
const QStringList kSampleRows{"1|0|Local OR LAN|%1|%2", "1|1|Hyperlink|{Hyperlink} Work\\Site|",
                              "3|0|Local OR LAN|https://example.org/|web", "4|0|Book Mark||",
                              "5|0|Recycle Station||"};

// Only the first row holds markers, so only that one is filled in, on a copy of the constant. The
// two-argument form of arg replaces both markers in one pass, so a percent sign inside the path
// cannot be taken for the second marker.
QStringList SampleRows(const SamplePackage& package) {
    QStringList rows = kSampleRows;
    rows[0] = rows[0].arg(package.LinkedFile(), SamplePackage::TrickyDescription());
    return rows;
}

QStringList DataFolderEntries(const SamplePackage& package) {
    return FolderEntries(package.DataFolder());
}

// The sample in sibling order, as the window's load leaves it: among Work's children the
// address node Site comes before the linked file Notes.
const QByteArray kSortedSampleOutline =
    "Work\r\n\tSite\r\n\tNotes \"\xc3\xa4\"\r\n\t\tDeep\r\nBookmark\r\nRecycle Bin\r\n";

// Sorting moves whole nodes, so the node index in each row changes with them: Site goes from 3 to
// 1, Notes from 1 to 2 and Deep, which has no row, from 2 to 3. Bookmark and Recycle Bin keep 4
// and 5.
QStringList SortedSampleRows(const SamplePackage& package) {
    return {"1|0|Local OR LAN|https://example.org/|web",
            "2|0|Local OR LAN|" + package.LinkedFile() + "|" + SamplePackage::TrickyDescription(),
            "2|1|Hyperlink|{Hyperlink} Work\\Site|", "4|0|Book Mark||", "5|0|Recycle Station||"};
}

// ---- resave ----------------------------------------------------------------------------

TEST(CliResave, RewritesThePackageKeepingBackupsAndHistories) {
    SamplePackage package;
    // These lines replace the sample's own operateinfo with known histories, so the comparison at
    // the end shows that resave carries them through unchanged, byte for byte.
    const QByteArray info = "DataFolderPath\r\nY" + package.Folder().toUtf8() +
                            "\r\nPath\r\nYWork\\Site\r\nYWork\r\nFindText\r\nYneedle\r\n"
                            "ReplaceText\r\nYold\r\nReplaceVal\r\nYnew\r\n";
    package.WriteBytes("operateinfo", info);
    package.WriteOutline(
        {"Work", "\tNotes \"ä\"", "\t\tDeep", "\tSite", "Bookmark", "Recycle Bin", "Extra"});
    // Both files have to be read before the run, because resave replaces them. Afterwards the same
    // bytes must be found under the backup names.
    const QByteArray oldData = package.ReadBytes("Data.mdb");
    const QByteArray oldOutline = package.ReadBytes("TData.fam");

    const CliRun run = RunCli({"resave", package.Folder()});

    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(package.ReadBytes("~Data.mdb"), oldData);
    EXPECT_EQ(package.ReadBytes("~TData.fam"), oldOutline);
    // In sibling order: the category Extra before Work, Site before Notes.
    QStringList rows = SortedSampleRows(package);
    // Extra takes index 0, has no links and so adds no row, but it pushes each other node down by
    // one: "1|0|..." becomes "2|0|..." and "5|0|..." becomes "6|0|...". Replacing a single
    // character is enough because the indexes here have one digit.
    for (QString& row : rows) row.replace(0, 1, QString::number(row.left(1).toInt() + 1));
    EXPECT_EQ(package.Rows(), rows);
    EXPECT_EQ(package.ReadBytes("TData.fam"), "Extra\r\n" + kSortedSampleOutline);
    EXPECT_EQ(package.ReadBytes("operateinfo"), info);
    // The list names the whole folder, so a temporary or staged file left behind by the save would
    // fail here too.
    EXPECT_EQ(DataFolderEntries(package),
              QStringList({"Data.mdb", "TData.fam", "operateinfo", "~Data.mdb", "~TData.fam"}));
}

TEST(CliResave, FinishesAnInterruptedSaveFirst) {
    SamplePackage package;
    package.StageCommittedSave();
    // The staged outline is kept now, since finishing the save takes the file with the tavlo-new
    // ending away.
    const QByteArray staged = package.ReadBytes("TData.fam.tavlo-new");

    ASSERT_EQ(RunCli({"resave", package.Folder()}).exitCode, 0);

    EXPECT_EQ(package.Rows(), QStringList({"0|0|MAIL|mailto:staged@example.org|", "1|0|Book Mark||",
                                           "2|0|Recycle Station||"}));
    EXPECT_EQ(package.ReadBytes("TData.fam"), staged);
    // Two saves happen in one run. The interrupted one is finished first and puts the staged
    // outline in place, then resave backs that up and writes its own. The backup therefore holds
    // the staged outline and not the sample's, and both files are equal because the staged outline
    // is already in sibling order.
    EXPECT_EQ(package.ReadBytes("~TData.fam"), staged);
    EXPECT_EQ(DataFolderEntries(package),
              QStringList({"Data.mdb", "TData.fam", "operateinfo", "~Data.mdb", "~TData.fam"}));
}

TEST(CliResave, ADamagedOutlineIsRepairedFromTheBackupWhenTheAnswerIsYes) {
    SamplePackage package;
    package.WriteOutline({"Work", "\t\t\tToo deep"});
    // Taken after the outline was damaged, so the refused run is compared with the damaged package
    // and not with the healthy sample.
    const QString damaged = FolderState(package.Folder());
    const QByteArray backupOutline = package.ReadBytes("~TData.fam");
    const QByteArray backupData = package.ReadBytes("~Data.mdb");

    // Without --yes the offer to load the backup is not accepted, so the command has to fail and
    // leave the damaged outline where it is.
    const CliRun refused = RunCli({"resave", package.Folder()});

    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(FolderState(package.Folder()), damaged);

    ASSERT_EQ(RunCli({"resave", package.Folder(), "--yes"}).exitCode, 0);

    // The backup holds the sample in its stored order, yet the repaired outline comes out sorted,
    // as with any other resave.
    EXPECT_EQ(package.ReadBytes("TData.fam"), kSortedSampleOutline);
    EXPECT_EQ(package.Rows(), SortedSampleRows(package));
    // The backups were the good copies: they stay as they were.
    EXPECT_EQ(package.ReadBytes("~TData.fam"), backupOutline);
    EXPECT_EQ(package.ReadBytes("~Data.mdb"), backupData);
}

// resave wrote the outline in its stored order, where the window's load sorts it and its
// Save writes it sorted.
TEST(CliResave, WritesWhatTheWindowsSaveWrites) {
    SamplePackage package;
    const QStringList names{"Data.mdb", "TData.fam", "~Data.mdb", "~TData.fam", "operateinfo"};
    // The window's save and the command must start from the same bytes. All five files are kept,
    // the backups included, because a save can replace those as well.
    std::map<QString, QByteArray> stored;
    for (const QString& name : names) stored[name] = package.ReadBytes(name);
    {
        // The block ends the life of the window's package before the files are put back, so the
        // command runs with no package still open in this test.
        OpenPackage window;
        TQvLoadData::Options options;
        options.recoverInterruptedSave = true;
        ASSERT_FALSE(window.Load(package.Folder(), QString(), std::move(options)).Failed());
        Notices told;
        // The callback answers false whatever it is given, so the save has to succeed without
        // anyone's consent.
        ASSERT_TRUE(window.Save(
            package.Folder(), [](const QString&) { return false; }, told));
    }
    const QByteArray windowOutline = package.ReadBytes("TData.fam");
    const QStringList windowRows = package.Rows();
    for (const QString& name : names) package.WriteBytes(name, stored[name]);

    const CliRun run = RunCli({"resave", package.Folder()});

    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The result is compared with the window's first and then with the fixed lists. The second
    // comparison catches the case where both ways of saving go wrong alike.
    EXPECT_EQ(package.ReadBytes("TData.fam"), windowOutline);
    EXPECT_EQ(package.Rows(), windowRows);
    EXPECT_EQ(package.ReadBytes("TData.fam"), kSortedSampleOutline);
    EXPECT_EQ(package.Rows(), SortedSampleRows(package));
}

// A package already in sibling order is written again as it is.
TEST(CliResave, APackageInOrderIsWrittenByteForByte) {
    SamplePackage package;
    // The sample is stored out of sibling order, so this first run is the one that sorts it. Only
    // its result is a fair starting point for a run that must change nothing.
    ASSERT_EQ(RunCli({"resave", package.Folder()}).exitCode, 0);
    const QByteArray outline = package.ReadBytes("TData.fam");
    const QByteArray data = package.ReadBytes("Data.mdb");
    const QByteArray info = package.ReadBytes("operateinfo");

    ASSERT_EQ(RunCli({"resave", package.Folder()}).exitCode, 0);

    EXPECT_EQ(package.ReadBytes("TData.fam"), outline);
    // The database is compared as raw bytes, not as rows, so writing the same rows twice has to
    // give the same file. The backups checked below equal it too, as they are copies of what the
    // first run wrote.
    EXPECT_EQ(package.ReadBytes("Data.mdb"), data);
    EXPECT_EQ(package.ReadBytes("operateinfo"), info);
    EXPECT_EQ(package.ReadBytes("~TData.fam"), outline);
    EXPECT_EQ(package.ReadBytes("~Data.mdb"), data);
}

// ---- new -------------------------------------------------------------------------------

TEST(CliNew, WritesAPackageHoldingOnlyTheSpecialNodes) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("fresh");
    // The command expects the folder itself to exist and creates only the Tavlo subfolder in it,
    // so the test has to make the folder first.
    ASSERT_TRUE(QDir().mkpath(folder));

    const CliRun run = RunCli({"new", folder});

    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject shown = ShowJson(folder);
    EXPECT_EQ(NodeNames(shown), QStringList({"Bookmark", "Recycle Bin"}));
    EXPECT_EQ(shown["bookmark"].toInt(), 0);
    EXPECT_EQ(shown["recycleBin"].toInt(), 1);
    EXPECT_EQ(shown["nodes"][0]["links"][0]["kind"].toString(), "Book Mark");
    EXPECT_EQ(shown["nodes"][1]["links"][0]["kind"].toString(), "Recycle Station");
    // No backup files are listed, because there was no earlier state to back up.
    EXPECT_EQ(FolderEntries(folder + "/Tavlo"),
              QStringList({"Data.mdb", "TData.fam", "operateinfo"}));
    EXPECT_EQ(FileBytes(folder + "/Tavlo/TData.fam"), "Bookmark\r\nRecycle Bin\r\n");
}

TEST(CliNew, ANewPackageChecksWithoutProblems) {
    QTemporaryDir dir;
    ASSERT_EQ(RunCli({"new", dir.path()}).exitCode, 0);

    // The new package has neither backup file, and check must not count that as a problem.
    const CliRun run = RunCli({"check", dir.path()});

    EXPECT_EQ(run.out, "No problems found.\n");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
}

TEST(CliNew, AMissingFolderFails) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("not/there");

    EXPECT_EQ(RunCli({"new", folder}).exitCode, 1);
    // The command must not create the missing folders on its way to failing.
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// ---- passwd ----------------------------------------------------------------------------

// How many rows a plain SQLite file's table Data holds, read by SQLite itself; -1 when
// the file is no plain database.
int PlainRowCount(const QString& path) {
    sqlite3* db = nullptr;
    int count = -1;
    // SQLite does not read the file's content when it opens it, so an encrypted file usually gets
    // past this call. The failure then comes from the prepare below, which has to read the schema,
    // and count keeps its -1.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "select count(*) from Data", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        // When the prepare failed, statement is still null, and finalizing null does nothing.
        sqlite3_finalize(statement);
    }
    // SQLite hands out a connection even when opening fails, so it is closed on both paths.
    sqlite3_close(db);
    return count;
}

// Each run on an encrypted package derives its key with the production limits, about a
// second apiece, so the whole life of a password is one test.
// The password holds punctuation, a space and letters of other scripts, all of which the
// encryption takes.
TEST(CliPasswd, SetUseAndRemoveAPassword) {
    SamplePackage package;
    // In UTF-8 this takes 14 bytes: five for the ASCII part with its space, then two, three and
    // four for the other characters. That covers each length a UTF-8 character can have.
    const QByteArray password = QStringLiteral("a-b! \u00e9\u20ac\U0001F600").toUtf8();

    // The command reads three lines: the old password, the new one and its repetition. The first
    // is empty here because the package has no password yet.
    const CliRun set =
        RunCli({"passwd", package.Folder()}, '\n' + password + '\n' + password + '\n');

    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    EXPECT_EQ(set.err,
              "tavlo-cli: info: The password was set.\nPackage: " + package.Folder() + '\n');
    EXPECT_FALSE(IsPlainSqlite(package.ReadBytes("Data.mdb")));
    // The backup must be encrypted as well, or the same rows would stay readable next to the
    // protected file.
    EXPECT_FALSE(IsPlainSqlite(package.ReadBytes("~Data.mdb")));
    EXPECT_EQ(PlainRowCount(package.File("Data.mdb")), -1);
    // The showing runs and the refused change that follow are all compared with this state, taken
    // once the password is set.
    const QString encrypted = FolderState(package.Folder());

    const CliRun withoutPassword = RunCli({"show", package.Folder(), "--json"});
    EXPECT_EQ(withoutPassword.exitCode, 1);
    EXPECT_EQ(withoutPassword.out, "");
    // The wrong password is the right one cut off before its space, so a comparison that stopped
    // at the space would be noticed.
    const CliRun wrongPassword =
        RunCli({"show", package.Folder(), "--json", "--password-stdin"}, "a-b!\n");
    EXPECT_EQ(wrongPassword.exitCode, 1);
    EXPECT_EQ(wrongPassword.out, "");
    // A Windows line end is no part of the password.
    const QJsonObject shown = ShowJson(package.Folder(), {"--password-stdin"}, password + "\r\n");
    EXPECT_EQ(shown["nodes"][1]["links"][0]["description"].toString(),
              SamplePackage::TrickyDescription());
    EXPECT_EQ(FolderState(package.Folder()), encrypted);

    // Two empty lines for the new password would remove it if the old one were right. With a wrong
    // old password the package has to stay encrypted as it was.
    const CliRun wrongOld = RunCli({"passwd", package.Folder()}, "a-b!\n\n\n");
    EXPECT_EQ(wrongOld.exitCode, 1);
    EXPECT_TRUE(wrongOld.err.contains("Setting password error!(" + package.File("Data.mdb") +
                                      ")\nThe old password is wrong.\n"))
        << wrongOld.err.toStdString();
    EXPECT_EQ(FolderState(package.Folder()), encrypted);

    const CliRun removed = RunCli({"passwd", package.Folder()}, password + "\n\n\n");

    ASSERT_EQ(removed.exitCode, 0) << removed.err.toStdString();
    EXPECT_TRUE(removed.err.contains("The password was removed.")) << removed.err.toStdString();
    // Five is the number of rows in the sample. SQLite itself can count them again in both files,
    // which shows that the backup was decrypted too.
    EXPECT_EQ(PlainRowCount(package.File("Data.mdb")), 5);
    EXPECT_EQ(PlainRowCount(package.File("~Data.mdb")), 5);
    // Setting and removing a password rewrites the data but does not sort it, so the rows are
    // expected in stored order and not in the order resave gives.
    EXPECT_EQ(package.Rows(), SampleRows(package));
}

TEST(CliPasswd, RefusedPasswordsChangeNothing) {
    SamplePackage package;
    const QString before = FolderState(package.Folder());
    // The package has no password, so each input starts with an empty line for the old one. An
    // empty new password, which removes an existing password, is an error here because there is
    // none to remove.
    const struct {
        const char* input;
        QString message;
    } cases[] = {
        {"\nsecret42\nsecret24\n", "Passwords are not identical,please input again!"},
        {"\n\n\n", "Inputted password can't be empty"},
        {"\nwith\ttab\nwith\ttab\n", "Setting password error!(" + package.File("Data.mdb") +
                                         ")\nThe new password holds a character that cannot "
                                         "be typed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const CliRun run = RunCli({"passwd", package.Folder()}, c.input);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_EQ(FolderState(package.Folder()), before);
    }
}

// ---- usage -----------------------------------------------------------------------------

TEST(CliUsage, BadUsageExitsWithTwoAndTouchesNothing) {
    SamplePackage package;
    const QString before = FolderState(package.Folder());
    const QString folder = package.Folder();
    // In order: no command, an unknown command, two commands without a folder, an unknown option,
    // two options that exist but belong to show, and one folder too many.
    const QList<QStringList> cases{{},
                                   {"frobnicate", folder},
                                   {"show"},
                                   {"resave"},
                                   {"show", folder, "--bogus"},
                                   {"stat", folder, "--json"},
                                   {"resave", folder, "--sorted"},
                                   {"show", folder, folder}};
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const CliRun run = RunCli(arguments);
        // Exit code 2 sets wrong usage apart from a command that was understood but failed, which
        // gives 1.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.contains("Usage: tavlo-cli COMMAND FOLDER")) << run.err.toStdString();
    }
    EXPECT_EQ(FolderState(package.Folder()), before);
}

TEST(CliUsage, HelpGoesToStandardOutput) {
    const CliRun run = RunCli({"--help"});

    // Help that was asked for is a success and goes to standard output, whereas the same usage
    // text after a mistake goes to standard error.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains("Usage: tavlo-cli COMMAND FOLDER"));
}

}  // namespace
}  // namespace tavlo
