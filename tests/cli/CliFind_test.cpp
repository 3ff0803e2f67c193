/*
 * Runs find and replace on the command line and compares their output and exit codes with what
 * SamplePackage should give. The find tests look at the printed lines and the JSON. Since replace
 * saves the package, its tests also read the links back in a further run, or compare FolderState
 * from before and after to tell a run that wrote from one that did not.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "cli/CliTestSupport.h"

namespace tavlo {
namespace {

using namespace test;

TEST(CliFind, ListsMatchingNodesAndLinksInTreeOrder) {
    SamplePackage package;
    struct Case {
        QStringList words;
        QString printed;
    };
    // A line for a link holds the node path, the link's index, its kind and its path, separated by
    // tabs. A match in a link path lists that link alone, so SITE gives only link 1 of Notes,
    // while a match in the name lists all links, so NOTES gives 0 and 1. The name is matched
    // without its parents: work with --names does not list Work\Site.
    const Case cases[] = {
        // Names and paths both by default: Site by its name, Notes by its node link.
        {{"SITE"},
         "Work\\Notes \"ä\"\t1\tHyperlink\t{Hyperlink} Work\\Site\n"
         "Work\\Site\t0\tLocal OR LAN\thttps://example.org/\n"},
        {{"site", "--paths"}, "Work\\Notes \"ä\"\t1\tHyperlink\t{Hyperlink} Work\\Site\n"},
        // A category gives its path alone; a linked node a line per link.
        {{"work", "--names"}, "Work\n"},
        {{"NOTES \"Ä\"", "--names"},
         "Work\\Notes \"ä\"\t0\tLocal OR LAN\t" + package.LinkedFile() +
             "\nWork\\Notes \"ä\"\t1\tHyperlink\t{Hyperlink} Work\\Site\n"},
        {{"zzz"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.join(u' ').toStdString());
        const CliRun run = RunCli(QStringList{"find", package.Folder()} + c.words);
        // An empty expectation stands for no match, which exits with 1. The message checked here
        // has zzz fixed in it, so another row without matches would need its own text.
        if (c.printed.isEmpty()) {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.contains("No node name or link path contains \"zzz\"."))
                << run.err.toStdString();
        } else {
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_EQ(run.err, "");
        }
        EXPECT_EQ(run.out, c.printed);
    }
}

TEST(CliFind, PrintsJson) {
    SamplePackage package;
    const CliRun run = RunCli({"find", package.Folder(), "e", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QJsonParseError error;
    const QJsonObject found = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    EXPECT_EQ(found["package"].toString(), package.Folder());
    QStringList matches;
    // Builds "node#link kind", with - where the link is null, as for Deep, which has none. Its
    // kind comes out empty, and trimmed drops the blank left at the end. Site matches by name and
    // by link path but is expected once.
    for (const QJsonValue& match : found["matches"].toArray())
        matches << (match["node"].toString() + '#' +
                    (match["link"].isNull() ? "-" : QString::number(match["link"].toInt())) + ' ' +
                    match["kind"].toString())
                       .trimmed();
    // Every name but Work's and Bookmark's holds an e.
    EXPECT_EQ(matches, QStringList({"Work\\Notes \"ä\"#0 Local OR LAN",
                                    "Work\\Notes \"ä\"#1 Hyperlink", "Work\\Notes \"ä\"\\Deep#-",
                                    "Work\\Site#0 Local OR LAN", "Recycle Bin#0 Recycle Station"}));
}

TEST(CliFind, BadUsageExitsWithTwo) {
    SamplePackage package;
    // The --dry-run option is refused for find and --json for replace. The first list spells out
    // QStringList because the element type cannot be deduced from nested braces alone.
    for (const QStringList& words : {QStringList{"find", package.Folder()},
                                     {"find", package.Folder(), "a", "--dry-run"},
                                     {"replace", package.Folder(), "a"},
                                     {"replace", package.Folder(), "a", "b", "--json"}})
        EXPECT_EQ(RunCli(words).exitCode, 2) << words.join(u' ').toStdString();
}

TEST(CliReplace, ReplacesWithinLinkPathsAndSaves) {
    SamplePackage package;
    // The search covers the whole stored path, including the {Hyperlink} in front, and ignores
    // case. Of {Hyperlink} Work\Site only Site stays, which gives /srv/Site.
    const CliRun run = RunCli({"replace", package.Folder(), "{HYPERLINK} work\\", "/srv/"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "Work\\Notes \"ä\"\t1\t/srv/Site\nreplaced 1 link paths\n");
    QJsonArray links;
    for (const QJsonValue& node : ShowJson(package.Folder())["nodes"].toArray())
        if (node["path"].toString() == "Work\\Notes \"ä\"") links = node["links"].toArray();
    // The array is not const, so the index used below has to be valid; a missing second link ends
    // the test here.
    ASSERT_EQ(links.size(), 2);
    // A replaced node link becomes a local one.
    EXPECT_EQ(links[1].toObject()["kind"].toString(), "Local OR LAN");
    EXPECT_EQ(links[1].toObject()["path"].toString(), "/srv/Site");
    // The backups hold what was there before.
    EXPECT_TRUE(package.Rows("~Data.mdb").join('\n').contains("{Hyperlink} Work\\Site"));
}

TEST(CliReplace, ADryRunOrNothingToReplaceWritesNothing) {
    SamplePackage package;
    const QString untouched = FolderState(package.Folder());

    const CliRun dry =
        RunCli({"replace", package.Folder(), "EXAMPLE.org", "example.net", "--dry-run"});
    EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    EXPECT_EQ(dry.out,
              "Work\\Site\t0\thttps://example.net/\nreplaced 1 link paths (dry run: nothing "
              "written)\n");
    EXPECT_EQ(FolderState(package.Folder()), untouched);

    const CliRun none = RunCli({"replace", package.Folder(), "nowhere", "x"});
    // Finding nothing to replace exits with 1, unlike the dry run above, which found a link and
    // exits with 0 though it wrote nothing.
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_TRUE(none.err.contains("No link path contains \"nowhere\".")) << none.err.toStdString();
    // A path that would become empty stays, and says so.
    const CliRun emptied = RunCli({"replace", package.Folder(), "https://example.org/", ""});
    EXPECT_EQ(emptied.exitCode, 1);
    EXPECT_TRUE(emptied.err.contains("A link path cannot be empty")) << emptied.err.toStdString();
    EXPECT_EQ(FolderState(package.Folder()), untouched);
}

// Each run derives the key with the production limits, so one test takes the whole way.
TEST(CliReplace, AnEncryptedPackageIsSearchedAndChangedWithItsPassword) {
    SamplePackage package;
    ASSERT_EQ(RunCli({"passwd", package.Folder()}, "\nsecret42\nsecret42\n").exitCode, 0);
    const QString encrypted = FolderState(package.Folder());

    EXPECT_EQ(RunCli({"find", package.Folder(), "example"}).exitCode, 1);
    const CliRun found =
        RunCli({"find", package.Folder(), "example", "--password-stdin"}, "secret42\n");
    EXPECT_EQ(found.out, "Work\\Site\t0\tLocal OR LAN\thttps://example.org/\n");
    const CliRun dry = RunCli(
        {"replace", package.Folder(), "org", "net", "--dry-run", "--password-stdin"}, "secret42\n");
    EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    EXPECT_EQ(FolderState(package.Folder()), encrypted);

    const CliRun replaced =
        RunCli({"replace", package.Folder(), "org", "net", "--password-stdin"}, "secret42\n");
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    // A separate run finds the new host, which shows that the change was saved and that the same
    // password still opens the package.
    EXPECT_EQ(
        RunCli({"find", package.Folder(), "example.net", "--password-stdin"}, "secret42\n").out,
        "Work\\Site\t0\tLocal OR LAN\thttps://example.net/\n");
}

}  // namespace
}  // namespace tavlo
