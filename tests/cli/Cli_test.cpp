/*
 * Runs the reading commands show, stat and check and holds their output against packages whose
 * outline and rows are known. Tests usually go through RunCli or ShowJson, while the two that
 * depend on the working folder start the program with QProcess. Several compare FolderState before
 * and after, since reading must leave the package as it is, even when a save was interrupted or
 * the outline is damaged. The cases for check come from a table: each one alters a healthy sample,
 * and the lines it expects also decide the expected exit code.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

#include "cli/CliTestSupport.h"
#include "storage/StorageTestSupport.h"

namespace tavlo {
namespace {

using namespace test;

// ---- show ------------------------------------------------------------------------------

TEST(CliShow, JsonHoldsEveryNodeInAbsoluteIndexOrderWithItsLinks) {
    SamplePackage package;

    const QJsonObject shown = ShowJson(package.Folder());

    EXPECT_EQ(shown["package"].toString(), package.Folder());
    EXPECT_EQ(shown["bookmark"].toInt(), 4);
    EXPECT_EQ(shown["recycleBin"].toInt(), 5);
    const QJsonArray nodes = shown["nodes"].toArray();
    // The loop below uses the node's index to look into expected, which has six entries, so a
    // different count has to end the test here.
    ASSERT_EQ(nodes.size(), 6);
    // A path joins the names from the top-level node down with backslashes. The link counts add up
    // to 5, the same total that stat prints for this sample.
    const struct {
        int depth;
        const char* name;
        const char* path;
        int links;
    } expected[] = {{0, "Work", "Work", 0},
                    {1, "Notes \"ä\"", "Work\\Notes \"ä\"", 2},
                    {2, "Deep", "Work\\Notes \"ä\"\\Deep", 0},
                    {1, "Site", "Work\\Site", 1},
                    {0, "Bookmark", "Bookmark", 1},
                    {0, "Recycle Bin", "Recycle Bin", 1}};
    for (int i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        const QJsonObject node = nodes[i].toObject();
        // The default of -1 makes a missing key fail. With the usual default of 0, a missing index
        // or depth would pass for the first node.
        EXPECT_EQ(node["index"].toInt(-1), i);
        EXPECT_EQ(node["depth"].toInt(-1), expected[i].depth);
        EXPECT_EQ(node["name"].toString(), QString::fromUtf8(expected[i].name));
        EXPECT_EQ(node["path"].toString(), QString::fromUtf8(expected[i].path));
        // A missing "links" would also turn into an empty array in the size check, so nodes
        // without links need this test to prove that the key is there.
        EXPECT_TRUE(node["links"].isArray());
        EXPECT_EQ(node["links"].toArray().size(), expected[i].links);
    }
    const QJsonArray notes = nodes[1]["links"].toArray();
    EXPECT_EQ(notes[0]["kind"].toString(), "Local OR LAN");
    EXPECT_EQ(notes[0]["path"].toString(), package.LinkedFile());
    EXPECT_EQ(notes[0]["description"].toString(), SamplePackage::TrickyDescription());
    EXPECT_EQ(notes[1]["kind"].toString(), "Hyperlink");
    EXPECT_EQ(notes[1]["path"].toString(), "{Hyperlink} Work\\Site");
    EXPECT_EQ(notes[1]["description"].toString(), "");
    EXPECT_EQ(nodes[4]["links"][0]["kind"].toString(), "Book Mark");
    EXPECT_EQ(nodes[5]["links"][0]["kind"].toString(), "Recycle Station");
}

TEST(CliShow, SortedPutsSiblingsInTheirOrder) {
    SamplePackage package;

    // Among Work's children an address node comes before other linked nodes.
    EXPECT_EQ(NodeNames(ShowJson(package.Folder())),
              QStringList({"Work", "Notes \"ä\"", "Deep", "Site", "Bookmark", "Recycle Bin"}));
    // A node moves together with its children: Site goes ahead of Notes, and Deep stays directly
    // behind Notes. Without the option, show keeps the stored order.
    EXPECT_EQ(NodeNames(ShowJson(package.Folder(), {"--sorted"})),
              QStringList({"Work", "Site", "Notes \"ä\"", "Deep", "Bookmark", "Recycle Bin"}));
}

TEST(CliShow, TextListsNodesIndentedWithTheirLinks) {
    SamplePackage package;

    const CliRun run = RunCli({"show", package.Folder()});

    EXPECT_EQ(run.exitCode, 0);
    // Each level is indented by two spaces, so Work starts at the margin and Notes, at depth 1,
    // after two.
    EXPECT_TRUE(run.out.startsWith("Package: " + package.Folder() + "\nWork\n  Notes \"ä\"\n"))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("    -> Hyperlink: {Hyperlink} Work\\Site\n"));
    // A link stands deeper than its node: Site is at depth 1 and its link starts after six spaces.
    // The description follows in parentheses.
    EXPECT_TRUE(run.out.contains("      -> Local OR LAN: https://example.org/  (web)\n"));
}

TEST(CliShow, AddsMissingSpecialNodesAsTheWindowDoesWithoutWritingThem) {
    // The outline written here has neither Bookmark nor Recycle Bin. Loading appends them after
    // the stored nodes 0 and 1, which gives them the indexes 2 and 3, but only in memory.
    SamplePackage package;
    package.WriteOutline({"Work", "\tNotes"});
    package.WriteRows({{1, 0, "MAIL", "mailto:a@example.org", ""}});
    const QString before = FolderState(package.Folder());

    const QJsonObject shown = ShowJson(package.Folder());

    EXPECT_EQ(NodeNames(shown), QStringList({"Work", "Notes", "Bookmark", "Recycle Bin"}));
    EXPECT_EQ(shown["bookmark"].toInt(), 2);
    EXPECT_EQ(shown["recycleBin"].toInt(), 3);
    EXPECT_EQ(FolderState(package.Folder()), before);
}

TEST(CliShow, RowsStoredOutOfKeyOrderAreShownInKeyOrder) {
    SamplePackage package;
    package.WriteRows({{3, 0, "Local OR LAN", "https://example.org/", "web"},
                       {1, 1, "Hyperlink", "{Hyperlink} Work\\Site", ""},
                       {5, 0, "Recycle Station", "", ""},
                       {1, 0, "MAIL", "mailto:a@example.org", ""},
                       {4, 0, "Book Mark", "", ""}});

    // Node 1 has its link 1 stored ahead of its link 0, with rows of other nodes in between. The
    // output must follow the link numbers, so MAIL (0) comes before Hyperlink (1).
    const QJsonArray notes = ShowJson(package.Folder())["nodes"][1]["links"].toArray();

    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(notes[0]["kind"].toString(), "MAIL");
    EXPECT_EQ(notes[1]["kind"].toString(), "Hyperlink");
}

// After an interrupted save, committed or not, show reads what the package holds and
// leaves finishing the save to the next writer.
TEST(CliShow, NeverWritesAFileAlsoAfterAnInterruptedSave) {
    SamplePackage package;
    package.WriteBytes("TData.fam.tavlo-new", "left over from a save that never committed\r\n");
    const QString uncommitted = FolderState(package.Folder());

    // A staged file alone does not count as a save. The old outline is still the valid one, so its
    // first node is expected.
    EXPECT_EQ(NodeNames(ShowJson(package.Folder())).first(), "Work");
    EXPECT_EQ(FolderState(package.Folder()), uncommitted);

    package.StageCommittedSave();
    const QString committed = FolderState(package.Folder());

    // Once the save is committed, the staged content is what the package holds, although the files
    // have not been moved into place yet.
    EXPECT_EQ(NodeNames(ShowJson(package.Folder())),
              QStringList({"Staged", "Bookmark", "Recycle Bin"}));
    EXPECT_EQ(RunCli({"show", package.Folder()}).exitCode, 0);
    EXPECT_EQ(RunCli({"stat", package.Folder()}).out, "nodes 3\nlinks 3\n");
    // Three commands have run since the state was taken, and none of them may have finished the
    // save on disk.
    EXPECT_EQ(FolderState(package.Folder()), committed);
}

TEST(CliShow, ADamagedOutlineFallsBackToTheBackupOnlyWhenTheAnswerIsYes) {
    SamplePackage package;
    package.WriteOutline({"Work", "\t\t\tToo deep"});
    const QString before = FolderState(package.Folder());

    const CliRun refused = RunCli({"show", package.Folder(), "--json"});

    EXPECT_EQ(refused.exitCode, 1);
    // The question about the backup goes to standard error, so a program that reads the JSON gets
    // nothing at all instead of text it cannot parse.
    EXPECT_EQ(refused.out, "");
    EXPECT_TRUE(refused.err.contains("Loading Data error! If resume backup data?"))
        << refused.err.toStdString();

    // With --yes the backup is shown in its stored order.
    const QJsonObject shown = ShowJson(package.Folder(), {"--yes"});

    EXPECT_EQ(NodeNames(shown),
              QStringList({"Work", "Notes \"ä\"", "Deep", "Site", "Bookmark", "Recycle Bin"}));
    // Accepting the backup only changes what is shown. Unlike resave, show leaves the damaged
    // outline in place.
    EXPECT_EQ(FolderState(package.Folder()), before);
}

TEST(CliShow, AFolderWithoutAPackageFailsWithItsMessageOnStandardError) {
    QTemporaryDir dir;

    const CliRun run = RunCli({"show", dir.path(), "--json"});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    // The whole text is compared: the prefix, the general message with the folder in brackets, and
    // the cause on a line of its own.
    EXPECT_EQ(run.err, "tavlo-cli: error: There is integrated data information in folder [" +
                           dir.path() + "]!\n" + dir.path() + " has no Tavlo subfolder\n");
}

TEST(CliShow, TheWorkingFolderItselfIsShownAsACleanPath) {
    SamplePackage package;
    QProcess process;
    // The working folder belongs to the process, so the program is started directly here and given
    // a folder of its own, which leaves the test's own unchanged.
    process.setWorkingDirectory(package.Folder());
    process.start(TAVLO_CLI_PATH, {"show", "."});
    ASSERT_TRUE(process.waitForFinished());

    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    // The temporary folder may be reached through a symbolic link. The program then sees the
    // resolved path as its working folder, so both spellings are accepted.
    EXPECT_TRUE(out.startsWith("Package: " + QDir(package.Folder()).canonicalPath() + "\n") ||
                out.startsWith("Package: " + package.Folder() + "\n"))
        << out.toStdString();
    // Joining the working folder and "." without cleaning the result would leave such a piece in
    // the path.
    EXPECT_FALSE(out.contains("/./")) << out.toStdString();
}

TEST(CliShow, ARelativeFolderIsTakenFromTheWorkingFolder) {
    SamplePackage package;
    QProcess process;
    process.setWorkingDirectory(QFileInfo(package.Folder()).path());
    // Only the last part of the path is passed, so the package is found only if the name is
    // resolved against the parent folder set above.
    process.start(TAVLO_CLI_PATH, {"stat", QFileInfo(package.Folder()).fileName()});
    ASSERT_TRUE(process.waitForFinished());

    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.readAllStandardOutput(), "nodes 6\nlinks 5\n");
}

// ---- a generated package ---------------------------------------------------------------

// The links of every node, as "kind|path|description", in no particular order.
QStringList AllLinks(const QJsonObject& shown) {
    QStringList links;
    for (const QJsonValue& node : shown["nodes"].toArray())
        for (const QJsonValue& link : node["links"].toArray())
            links << link["kind"].toString() + "|" + link["path"].toString() + "|" +
                         link["description"].toString();
    // Sorting makes two lists comparable whatever order the nodes come in, and duplicates still
    // count because nothing is dropped.
    links.sort();
    return links;
}

TEST(CliGenerated, ShowAndStatAgreeWithTheRowsOfAGeneratedPackage) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("generated");
    // The script is run with python3, which must be on the search path. A result other than 0
    // covers a script that failed as well as one that could not be started or crashed.
    ASSERT_EQ(QProcess::execute("python3", {TAVLO_MAKE_PACKAGE, "400", folder}), 0);
    QStringList rows;
    for (const QString& row : ReadDataRows(folder + "/Tavlo/Data.mdb"))
        rows << row.section(u'|', 2);
    QFile outline(folder + "/Tavlo/TData.fam");
    ASSERT_TRUE(outline.open(QIODevice::ReadOnly));
    // Each outline line ends in CR LF and stands for one node, so this count is the number of
    // stored nodes.
    const int lines = int(outline.readAll().count("\r\n"));
    ASSERT_EQ(lines, 400);

    const QJsonObject shown = ShowJson(folder);
    const CliRun stat = RunCli({"stat", folder});

    // The loader adds the two special nodes, each with its one link.
    rows << "Book Mark||"
         << "Recycle Station||";
    // This must come after the two added rows, so that both lists are sorted as a whole before
    // they are compared.
    rows.sort();
    EXPECT_EQ(AllLinks(shown), rows);
    // 400 stored nodes and the two added ones make 402.
    EXPECT_EQ(shown["nodes"].toArray().size(), lines + 2);
    EXPECT_EQ(stat.exitCode, 0);
    EXPECT_EQ(stat.out, QStringLiteral("nodes %1\nlinks %2\n").arg(lines + 2).arg(rows.size()));
}

// ---- check -----------------------------------------------------------------------------

struct CheckCase {
    // Becomes the last part of the test's name, so it has to be unique among the cases and made of
    // letters and digits only.
    const char* name;
    // Changes a fresh sample package before check runs. An empty function leaves it healthy.
    std::function<void(SamplePackage&)> damage;
    QStringList findings;  // the lines printed
};

class CliCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CliCheck, ReportsEachProblemAndFailsOnAny) {
    SamplePackage package;
    GetParam().damage(package);
    // Taken after the damage, so it proves that check reports problems without repairing any.
    const QString before = FolderState(package.Folder());

    const CliRun run = RunCli({"check", package.Folder()});

    const QStringList& findings = GetParam().findings;
    // The output must match completely, so an extra finding or a different order fails as well. A
    // case without findings expects the one line that says so.
    EXPECT_EQ(run.out,
              (findings.isEmpty() ? QString("No problems found.") : findings.join(u'\n')) + "\n");
    EXPECT_EQ(run.exitCode, findings.isEmpty() ? 0 : 1) << run.err.toStdString();
    EXPECT_EQ(FolderState(package.Folder()), before);
}

// The sample's rows followed by others, out of key order where their keys are lower:
// every row must still count once.
std::vector<Row> RowsWith(std::vector<Row> extra) {
    // Node 1 gets a web address here, not the sample's linked file, so these rows alone give check
    // nothing to report. They also leave the keys used by the cases free.
    std::vector<Row> rows{{1, 0, "Local OR LAN", "https://example.org/", ""},
                          {4, 0, "Book Mark", "", ""},
                          {5, 0, "Recycle Station", "", ""}};
    // The extra rows go to the end whatever their keys are, so a row for node 0 is stored after
    // the one for node 5.
    rows.insert(rows.end(), extra.begin(), extra.end());
    return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliCheck,
    ::testing::Values(CheckCase{"Healthy", [](SamplePackage&) {}, {}},
                      CheckCase{"InvalidLevel",
                                [](SamplePackage& p) {
                                    // Deep has three tabs below a node with one, so it skips a
                                    // level. An outline like this cannot be read, and that is the
                                    // only line expected.
                                    p.WriteOutline({"Work", "\tNotes", "\t\t\tDeep"});
                                },
                                {"Outline unreadable: Invalid level (3) for item \"Deep\""}},
                      CheckCase{"RowsBeyondTheOutline",
                                [](SamplePackage& p) {
                                    // The sample's nodes are numbered 0 to 5, so 6 is the first
                                    // index past the end and 9 lies well beyond it.
                                    p.WriteRows(RowsWith({{6, 0, "MAIL", "mailto:a@b", ""},
                                                          {9, 0, "MAIL", "mailto:c@d", ""}}));
                                },
                                {"2 rows belong to no node of the outline"}},
                      CheckCase{"SeveralRecycleBinsAndBookmarks",
                                [](SamplePackage& p) {
                                    // Special nodes are counted by the kind of their links, not by
                                    // name. Nodes 0 and 5 make two recycle bins, and nodes 2, 3
                                    // and 4 make three bookmarks.
                                    p.WriteRows(RowsWith({{0, 0, "Recycle Station", "", ""},
                                                          {2, 0, "Book Mark", "", ""},
                                                          {3, 0, "Book Mark", "", ""}}));
                                },
                                {"2 recycle bin nodes", "3 bookmark nodes"}},
                      // As after the first save: nothing to back up yet.
                      CheckCase{"NoBackupsYet",
                                [](SamplePackage& p) {
                                    // Both backups have to go. With only one of them removed, the
                                    // case below expects a finding.
                                    QFile::remove(p.File("~Data.mdb"));
                                    QFile::remove(p.File("~TData.fam"));
                                },
                                {}},
                      CheckCase{"OneBackupWithoutTheOther",
                                [](SamplePackage& p) { QFile::remove(p.File("~TData.fam")); },
                                {"Missing backup: ~TData.fam"}},
                      CheckCase{"MailAddressesAreNoFiles",
                                [](SamplePackage& p) {
                                    // The kind alone would make these local files. They are
                                    // recognised as mail addresses by how they begin, even with a
                                    // leading space and in capitals, so no missing file is
                                    // reported.
                                    p.WriteRows(RowsWith(
                                        {{2, 0, "Local OR LAN", "mailto:someone@example.org", ""},
                                         {3, 0, "Local OR LAN", " MAILTO:a@b?subject=x", ""}}));
                                },
                                {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CliCheckFile, ALocalLinkToAMissingFileNamesTheNodeAndThePath) {
    SamplePackage package;
    QFile::remove(package.LinkedFile());

    const CliRun run = RunCli({"check", package.Folder()});

    EXPECT_EQ(run.exitCode, 1);
    // The node is named by its index in the outline, where Notes is 1. Its second link and Site's
    // web address must not be reported, since this line is the whole output.
    EXPECT_EQ(run.out, "Link to a missing file: node 1: " + package.LinkedFile() + "\n");
}

TEST(CliCheckFile, AFolderWithoutAPackageFails) {
    QTemporaryDir dir;
    EXPECT_EQ(RunCli({"check", dir.path()}).exitCode, 1);
}

}  // namespace
}  // namespace tavlo
