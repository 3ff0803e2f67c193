/*
 * Runs tavlo-cli on sample packages whose stored files are unusual but real: text in mixed
 * encodings, a database in write-ahead-log mode, and a database whose table Data cannot be read.
 * Each test builds a fresh package, changes its files directly, and then judges the program by its
 * exit status, its output and the files it leaves. Where a save is involved, the package is shown
 * again afterwards, so that what was read must also have been written. Folder snapshots taken
 * before a reading command show that it changed nothing.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <functional>

#include "cli/CliTestSupport.h"
#include "storage/StorageTestSupport.h"
#include "storage/WriteAheadLog.h"

namespace tavlo {
namespace {

using namespace test;

// ---- text encodings --------------------------------------------------------------------

// The sample's outline in UTF-8, with one name typed on Windows (Windows-1252).
const QByteArray kMixedOutline =
    "Work\r\n\tNotes \"\xC3\xA4\"\r\n\t\tDeep\r\n\tSite \xE9t\xE9\r\nBookmark\r\nRecycle Bin\r\n";

TEST(CliEncodings, AWindowsLineLeavesTheUtf8NamesOfTheOthersAsTheyAre) {
    SamplePackage package;
    package.WriteBytes("TData.fam", kMixedOutline);
    // The byte E9 is "é" in Windows-1252, so the typed line must read as "Site été", while C3 A4
    // in the line for Notes must stay one "ä" and not become two characters.
    const QStringList names{"Work", "Notes \"ä\"", "Deep", "Site été", "Bookmark", "Recycle Bin"};

    EXPECT_EQ(NodeNames(ShowJson(package.Folder())), names);

    const CliRun resave = RunCli({"resave", package.Folder()});

    ASSERT_EQ(resave.exitCode, 0) << resave.err.toStdString();
    // The save may put siblings in their order; each name is written in UTF-8.
    const QByteArray saved = package.ReadBytes("TData.fam");
    // Fails if the Windows line was passed through as it stood: E9 followed by "t" is no valid
    // UTF-8 sequence.
    EXPECT_TRUE(saved.isValidUtf8());
    EXPECT_TRUE(saved.contains("\tNotes \"\xC3\xA4\"\r\n")) << saved.constData();
    EXPECT_TRUE(saved.contains("\tSite \xC3\xA9t\xC3\xA9\r\n")) << saved.constData();
    QStringList shown = NodeNames(ShowJson(package.Folder()));
    shown.sort();
    QStringList expected = names;
    expected.sort();
    EXPECT_EQ(shown, expected);
}

// The folder a moved package was saved to is read from operateinfo line by line too: a
// history entry typed on Windows must not garble it, or no link would follow the move.
TEST(CliEncodings, AWindowsHistoryLineLeavesTheSavedFolderReadable) {
    SamplePackage package;
    const QByteArray saved = "/old/M\xC3\xBCller";
    package.WriteBytes("operateinfo",
                       "DataFolderPath\r\nY" + saved + "\r\nPath\r\nY/x/\xE9t\xE9\r\n");
    package.WriteRows({{1, 0, "Local OR LAN", QString::fromUtf8(saved + "/Files/file.txt"), ""},
                       {4, 0, "Book Mark", "", ""},
                       {5, 0, "Recycle Station", "", ""}});

    // Node 1 is Notes, the second line of the outline, and the row with index 1 above is its only
    // link.
    const QJsonArray notes = ShowJson(package.Folder())["nodes"][1]["links"].toArray();

    ASSERT_EQ(notes.size(), 1);
    // The stored path starts with the old folder, so it can turn into the present one only if the
    // saved folder was decoded as UTF-8. Read as Windows-1252, C3 BC would give two characters
    // instead of "ü", and the prefix would no longer match.
    EXPECT_EQ(notes[0]["path"].toString(), package.LinkedFile());
}

// ---- a database in write-ahead-log mode ------------------------------------------------

// The links of the node of that name as "kind path", as show printed them.
QStringList LinksOf(const QJsonObject& shown, const QString& name) {
    // Nodes are matched by name alone, so the links of nodes sharing a name are joined in the
    // order shown. A name that no node has gives the same empty list as a node without links.
    QStringList links;
    for (const QJsonValue& node : shown["nodes"].toArray())
        if (node["name"].toString() == name)
            for (const QJsonValue& link : node["links"].toArray())
                links << link["kind"].toString() + " " + link["path"].toString();
    return links;
}

TEST(CliWriteAheadLog, ShowReadsItCreatingNothingAndResaveWritesTheUsualMode) {
    struct Case {
        const char* name;
        const char* leftInLog;  // committed, not yet copied into Data.mdb
        QStringList deepLinks;
    } cases[] = {
        {"switched by the sqlite3 tool", nullptr, {}},
        {"with a log left beside",
         "INSERT INTO Data VALUES (2, 0, 'MAIL', 'mailto:log@example.org', '');",
         {"MAIL mailto:log@example.org"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SamplePackage package;
        SwitchToWriteAheadLog(package.File("Data.mdb"), c.leftInLog);
        // Taken after the switch, so a log left beside the database is part of the state that show
        // and check must preserve.
        const QString before = FolderState(package.Folder());

        const QJsonObject shown = ShowJson(package.Folder());
        const CliRun check = RunCli({"check", package.Folder()});

        // In the second case the row for node 2, Deep, is still only in the log, so its link
        // appears only if the log is read along with Data.mdb.
        EXPECT_EQ(LinksOf(shown, "Deep"), c.deepLinks);
        EXPECT_EQ(LinksOf(shown, "Site"), QStringList{"Local OR LAN https://example.org/"});
        EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
        // An ordinary SQLite connection to such a database can create -wal and -shm files even
        // when it only reads.
        EXPECT_EQ(FolderState(package.Folder()), before);

        const CliRun resave = RunCli({"resave", package.Folder()});

        ASSERT_EQ(resave.exitCode, 0) << resave.err.toStdString();
        EXPECT_FALSE(IsWriteAheadLogDatabase(package.ReadBytes("Data.mdb")));
        EXPECT_FALSE(QFileInfo::exists(package.File("Data.mdb-wal")));
        EXPECT_FALSE(QFileInfo::exists(package.File("Data.mdb-shm")));
        // With the log gone, the MAIL link can come only from the new Data.mdb, so the save must
        // have carried the logged row over.
        EXPECT_EQ(LinksOf(ShowJson(package.Folder()), "Deep"), c.deepLinks);
    }
}

// A save must not put its Data.mdb beside the log of the file it replaces: SQLite would
// read the old file's pages over the new one.
TEST(CliWriteAheadLog, ASaveWaitsForAnotherProgramToCloseTheDatabase) {
    SamplePackage package;
    const QStringList add{"add", package.Folder(), "Work", "New"};
    {
        // The inner block bounds the holder's life: the database is held during the first add and
        // released before the second, which uses the same arguments.
        const DatabaseHolder holder(package.File("Data.mdb"),
                                    "INSERT INTO Data VALUES (2, 0, 'MAIL', 'mailto:held', '')");
        ASSERT_TRUE(holder.Holds());

        const CliRun refused = RunCli(add);

        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.contains("Data Save Erro!\nAnother program has " +
                                         package.File("Data.mdb") + " open"))
            << refused.err.toStdString();
    }
    const CliRun added = RunCli(add);

    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(package.File("Data.mdb-wal")));
    const QJsonObject shown = ShowJson(package.Folder());
    EXPECT_TRUE(NodeNames(shown).contains("New"));
    // The row inserted by the other program must survive the save that follows its closing.
    EXPECT_EQ(LinksOf(shown, "Deep"), QStringList{"MAIL mailto:held"});
}

// The encrypted file holds the image of the plain one, which must not say that a log
// beside it holds part of it.
TEST(CliWriteAheadLog, APasswordSetOnItKeepsThePackageReadable) {
    SamplePackage package;
    SwitchToWriteAheadLog(package.File("Data.mdb"));

    // The empty first line answers for the present password, as the package has none yet; the next
    // two give the new one and its repeat.
    const CliRun passwd = RunCli({"passwd", package.Folder()}, "\nsecret\nsecret\n");
    ASSERT_EQ(passwd.exitCode, 0) << passwd.err.toStdString();
    const CliRun shown = RunCli({"show", package.Folder(), "--password-stdin"}, "secret\n");

    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_FALSE(shown.err.contains("Database connected error!")) << shown.err.toStdString();
    EXPECT_TRUE(shown.out.contains("-> Local OR LAN: https://example.org/"))
        << shown.out.toStdString();
}

// ---- table Data unreadable -------------------------------------------------------------

TEST(CliUnreadableTable, EachCommandThatLoadsSaysFileNoFindedWithTheCause) {
    struct Case {
        const char* name;
        std::function<void(SamplePackage&)> damage;
        // Includes its own separator, because the message for an empty file runs on from the path
        // without a colon.
        QString cause;  // after the file's path
    } cases[] = {
        {"no table Data", [](SamplePackage& p) { p.WriteTable("CREATE TABLE Other (x)", {}); },
         ": no such table: Data"},
        {"wrong columns",
         [](SamplePackage& p) {
             p.WriteTable(
                 "CREATE TABLE Data (NodeAbsoluteIndex INTEGER, FileIndex INTEGER, Kind "
                 "TEXT, FPlaceName TEXT, FileDescription TEXT)",
                 {});
         },
         ": Table Data has no column FileDepositary"},
        {"one byte", [](SamplePackage& p) { p.WriteBytes("Data.mdb", "x"); },
         ": no such table: Data"},
        {"empty file", [](SamplePackage& p) { p.WriteBytes("Data.mdb", ""); }, " is empty"},
    };
    // The folder is inserted at index 1 below, which gives "show <folder>" and "add <folder> Work
    // New".
    const QList<QStringList> commands{{"show"}, {"resave"}, {"add", "Work", "New"}};
    for (const Case& c : cases) {
        for (const QStringList& command : commands) {
            SCOPED_TRACE(std::string(c.name) + ", " + command.first().toStdString());
            SamplePackage package;
            // With the ~ copies gone, a load has no second database or outline to turn to, so the
            // damaged Data.mdb must be what gets reported.
            for (const char* backup : {"~Data.mdb", "~TData.fam"})
                ASSERT_TRUE(QFile::remove(package.File(backup)));
            c.damage(package);
            QStringList arguments = command;
            arguments.insert(1, package.Folder());

            const CliRun run = RunCli(arguments);

            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.contains("error: File No Finded!\n")) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(package.File("Data.mdb") + c.cause))
                << run.err.toStdString();
        }
    }
}

}  // namespace
}  // namespace tavlo
