#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>

#include "cli/CliTestSupport.h"
#include "editing/EditingScene.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

using namespace test;

QStringList NodePaths(const QJsonObject& shown) {
    QStringList paths;
    for (const QJsonValue& node : shown["nodes"].toArray()) paths << node["path"].toString();
    return paths;
}

// The path must match in exact letter case, unlike paths given to the commands. A missing node
// yields an empty object, whose links read as an empty array, so the check for 0 links on Projects
// would still hold; the failure recorded here is what fails the test then.
QJsonObject ShownNode(const QJsonObject& shown, const QString& path) {
    for (const QJsonValue& node : shown["nodes"].toArray())
        if (node["path"].toString() == path) return node.toObject();
    ADD_FAILURE() << "no node " << path.toStdString();
    return {};
}

// One edit run after the other on the same package: the line it prints on success.
struct Edit {
    QStringList words;  // after the verb and the package folder
    QString printed;
};

// The edits run in list order on one package, so a later one must use the paths that earlier ones
// left. The checks are not fatal: after a failure the remaining edits still run, and their
// failures may only follow from the first.
void RunEdits(const QString& verb, const QString& folder, const std::vector<Edit>& edits) {
    for (const Edit& edit : edits) {
        SCOPED_TRACE((verb + ' ' + edit.words.join(u' ')).toStdString());
        const CliRun run = RunCli(QStringList{verb, folder} + edit.words);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, edit.printed + '\n');
        EXPECT_EQ(run.err, "");
    }
}

TEST(CliAdd, AddsCategoriesAndLinkedNodesInSiblingOrder) {
    SamplePackage package;

    // An empty parent and a single backslash both mean the top level, and a backslash at the end
    // of a parent path makes no difference. A bare -- ends the options, so --dashes is taken as a
    // name. The printed path shows the parent as stored: work gives Work\Zürich.
    RunEdits(
        "add", package.Folder(),
        {{{"", "Projects"}, "Projects"},
         // A parent path in other letter case; a name with letters beyond ASCII.
         {{"work", "Zürich"}, "Work\\Zürich"},
         {{"Work\\Notes \"ä\"", "Plan", "--link", "/srv/plan.pdf", "--description", "the plan"},
          "Work\\Notes \"ä\"\\Plan"},
         // Leading blanks and line breaks are dropped, as from a typed name.
         {{"\\", " \t Two\nLines"}, "TwoLines"},
         // A link without a path stands among the categories.
         {{"Work\\", "Only text", "--description", "no path"}, "Work\\Only text"},
         {{"", "--", "--dashes"}, "--dashes"}});

    const QJsonObject shown = ShowJson(package.Folder());
    // Siblings do not stand in the order they were added: --dashes came last and is listed first.
    // Under Work, Only text and Zürich, which have no link path, come before the linked Site and
    // Notes.
    EXPECT_EQ(
        NodePaths(shown),
        QStringList({"--dashes", "Projects", "TwoLines", "Work", "Work\\Only text", "Work\\Zürich",
                     "Work\\Site", "Work\\Notes \"ä\"", "Work\\Notes \"ä\"\\Deep",
                     "Work\\Notes \"ä\"\\Plan", "Bookmark", "Recycle Bin"}));
    EXPECT_EQ(ShownNode(shown, "Projects")["links"].toArray().size(), 0);
    const QJsonObject plan = ShownNode(shown, "Work\\Notes \"ä\"\\Plan")["links"][0].toObject();
    EXPECT_EQ(plan["kind"].toString(), "Local OR LAN");
    EXPECT_EQ(plan["path"].toString(), "/srv/plan.pdf");
    EXPECT_EQ(plan["description"].toString(), "the plan");
    // The description alone is enough to create a link, while Projects, given neither option, has
    // none.
    const QJsonArray onlyText = ShownNode(shown, "Work\\Only text")["links"].toArray();
    ASSERT_EQ(onlyText.size(), 1);
    EXPECT_EQ(onlyText[0]["kind"].toString(), "Local OR LAN");
    EXPECT_EQ(onlyText[0]["path"].toString(), "");
    EXPECT_EQ(onlyText[0]["description"].toString(), "no path");
}

// The kind of a link used to be "Local OR LAN" whatever its path, so node and package
// links showed as missing files.
TEST(CliAdd, ALinksKindFollowsItsPrefixAsInThePropertyEditor) {
    SamplePackage package;
    QTemporaryDir other;
    const struct {
        QString name;
        QString link;
        QString kind;
        QString stored;  // a node link is kept as the path of the node it reaches
    } cases[] = {
        {"Package", "{DataPackage} " + other.path(), "DataPackage",
         "{DataPackage} " + other.path()},
        {"Spaced", "  {datapackage} " + other.path(), "DataPackage",
         "  {datapackage} " + other.path()},
        {"Memo", "{hyperlink} Work\\Site", "Hyperlink", "{Hyperlink} Work\\Site"},
        {"Jump", "{Hyperlink}Work", "Hyperlink", "{Hyperlink} Work"},
        {"File", package.LinkedFile(), "Local OR LAN", package.LinkedFile()},
        {"Inside", "/srv/{Hyperlink} x", "Local OR LAN", "/srv/{Hyperlink} x"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli({"add", package.Folder(), "", c.name, "--link", c.link});
        EXPECT_EQ(run.exitCode, 0) << c.name.toStdString() << ": " << run.err.toStdString();
    }
    const QJsonObject shown = ShowJson(package.Folder());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QJsonObject link = ShownNode(shown, c.name)["links"][0].toObject();
        EXPECT_EQ(link["kind"].toString(), c.kind);
        EXPECT_EQ(link["path"].toString(), c.stored);
    }
    const CliRun check = RunCli({"check", package.Folder()});
    // Only the one local path that names nothing is a missing file.
    EXPECT_EQ(check.out.count("Link to a missing file"), 1) << check.out.toStdString();
    EXPECT_TRUE(check.out.contains(": /srv/{Hyperlink} x\n")) << check.out.toStdString();
}

// A name holding "\" used to be taken, though no node path can reach such a node.
TEST(CliEdits, ANameWithABackslashIsRefused) {
    SamplePackage package;
    const QString folder = package.Folder();
    const QString before = FolderState(folder);
    const QString refusal =
        "\"%1\" cannot be a node's name: \"\\\" separates the names of a node path, so no node "
        "path could reach the node.";
    const struct {
        QStringList words;  // after the package folder
        QString name;       // as refused, cleaned
    } cases[] = {
        {{"add", "", "Work\\Memo"}, "Work\\Memo"},
        {{"add", "Work", "\\"}, "\\"},
        {{"add", "Work", "  trailing\\"}, "trailing\\"},
        {{"rename", "Work\\Site", "Site\\Two"}, "Site\\Two"},
        {{"rename", "Work", "\\Work"}, "\\Work"},
    };
    for (const auto& c : cases) {
        const QStringList arguments = QStringList{c.words[0], folder} + c.words.mid(1);
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.contains(refusal.arg(c.name))) << run.err.toStdString();
        EXPECT_EQ(FolderState(folder), before);
    }
}

TEST(CliRename, RenamesAnyNodeAndKeepsItsRole) {
    SamplePackage package;

    // The rows build on each other: once Work is called work, the printed paths start with work.
    // Case is ignored beyond ASCII too, so Ä finds ä. The recycle bin and the bookmark node may be
    // renamed, though rm and mv refuse them.
    RunEdits("rename", package.Folder(),
             {{{"Work\\Site", "Seite"}, "Work\\Seite"},
              {{"WORK", "work"}, "work"},  // its own name in other letter case is free
              {{"work\\notes \"Ä\"", "Grüße"}, "work\\Grüße"},
              {{"Recycle Bin", "Papierkorb"}, "Papierkorb"},
              {{"Bookmark", " Marks\n"}, "Marks"}});

    const QJsonObject shown = ShowJson(package.Folder());
    EXPECT_EQ(NodePaths(shown), QStringList({"work", "work\\Seite", "work\\Grüße",
                                             "work\\Grüße\\Deep", "Marks", "Papierkorb"}));
    // Both values are zero-based positions in the node list above, where Marks is entry 4 and
    // Papierkorb entry 5. The roles have to stay with the nodes under their new names.
    EXPECT_EQ(shown["bookmark"].toInt(), 4);
    EXPECT_EQ(shown["recycleBin"].toInt(), 5);
    EXPECT_EQ(ShownNode(shown, "work\\Seite")["links"][0]["path"].toString(),
              "https://example.org/");
}

TEST(CliRm, MovesToTheRecycleBinAndDeletesForGoodWhatIsInIt) {
    SamplePackage package;

    // The printed line tells the outcomes apart: the new path for a node moved to the bin, or
    // "deleted" and the old path for one that is gone. With --purge a node outside the bin skips
    // it.
    RunEdits("rm", package.Folder(),
             {{{"Work\\Notes \"ä\""}, "Recycle Bin\\Notes \"ä\""},
              // Below the recycle bin at any depth a node goes for good.
              {{"recycle bin\\notes \"ä\"\\deep"}, "deleted Recycle Bin\\Notes \"ä\"\\Deep"},
              {{"Work\\Site", "--purge"}, "deleted Work\\Site"}});

    const QJsonObject shown = ShowJson(package.Folder());
    EXPECT_EQ(NodePaths(shown),
              QStringList({"Work", "Bookmark", "Recycle Bin", "Recycle Bin\\Notes \"ä\""}));
    const QJsonArray links = ShownNode(shown, "Recycle Bin\\Notes \"ä\"")["links"].toArray();
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[0]["description"].toString(), SamplePackage::TrickyDescription());

    RunEdits("rm", package.Folder(),
             {{{"Recycle Bin\\Notes \"ä\""}, "deleted Recycle Bin\\Notes \"ä\""}});

    EXPECT_EQ(NodePaths(ShowJson(package.Folder())),
              QStringList({"Work", "Bookmark", "Recycle Bin"}));
}

TEST(CliMv, MovesANodeWithItsSubtreeIntoItsPlaceUnderTheNewParent) {
    SamplePackage package;

    // The third row finds Deep below a top-level node because the first row moved its parent
    // there.
    RunEdits("mv", package.Folder(),
             {{{"Work\\Notes \"ä\"", ""}, "Notes \"ä\""},
              {{"work\\site", "Bookmark"}, "Bookmark\\Site"},
              {{"Notes \"ä\"\\Deep", "\\"}, "Deep"}});

    const QJsonObject shown = ShowJson(package.Folder());
    EXPECT_EQ(NodePaths(shown), QStringList({"Deep", "Work", "Notes \"ä\"", "Bookmark",
                                             "Bookmark\\Site", "Recycle Bin"}));
    EXPECT_EQ(ShownNode(shown, "Notes \"ä\"")["links"].toArray().size(), 2);
    EXPECT_EQ(ShownNode(shown, "Bookmark\\Site")["links"][0]["path"].toString(),
              "https://example.org/");
}

// An edit that leaves the tree as it is succeeds without writing, so the backups stay.
TEST(CliEdits, ThatChangeNothingWriteNothing) {
    SamplePackage package;
    const QString before = FolderState(package.Folder());
    // Each row asks for what already holds: the same name, the same parent in other letter case,
    // or the top level for a node that is there.
    const struct {
        QStringList arguments;
        QString printed;
    } cases[] = {{{"rename", package.Folder(), "Work\\Site", "Site"}, "Work\\Site"},
                 {{"mv", package.Folder(), "Work\\Site", "WORK"}, "Work\\Site"},
                 {{"mv", package.Folder(), "Work", ""}, "Work"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, c.printed + '\n');
        EXPECT_EQ(FolderState(package.Folder()), before);
    }
}

TEST(CliEdits, RefusalsSayWhyAndLeaveEveryFileAsItWas) {
    SamplePackage package;
    const QString folder = package.Folder();
    ASSERT_EQ(RunCli({"add", folder, "", "Site"}).exitCode, 0);  // a root named as Work\Site
    const QString before = FolderState(folder);
    const QString usage = "add FOLDER PARENT_PATH NAME [--link PATH] [--description TEXT]";
    const struct {
        QStringList words;  // after the package folder
        int exitCode;
        QString says;
    } cases[] = {
        {{"add", "Nope", "X"}, 1, "There is no node \"Nope\" in the package."},
        {{"add", "Work\\Nope\\", "X"}, 1, "There is no node \"Work\\Nope\\\" in the package."},
        {{"rename", "Work\\Notes", "X"}, 1, "There is no node \"Work\\Notes\" in the package."},
        {{"rm", "Deep"}, 1, "There is no node \"Deep\" in the package."},
        {{"mv", "Work", "Nope"}, 1, "There is no node \"Nope\" in the package."},
        {{"add", "", "WORK"}, 1, "\"Work\" already has the name \"WORK\"."},
        {{"add", "Work", "notes \"Ä\""}, 1, "\"Work\\Notes \"ä\"\" already has the name"},
        {{"rename", "Work", "recycle bin"}, 1, "\"Recycle Bin\" already has the name"},
        {{"mv", "Work\\Site", ""}, 1, "\"Site\" already has the name \"Site\"."},
        {{"rm", "Recycle Bin"}, 1, "\"Recycle Bin\" is the recycle bin or the bookmark node"},
        {{"rm", "bookmark", "--purge"}, 1, "\"Bookmark\" is the recycle bin or the bookmark node"},
        {{"mv", "Bookmark", "Work"}, 1, "\"Bookmark\" is the recycle bin or the bookmark node"},
        {{"mv", "Recycle Bin", "Work"}, 1, "is the recycle bin or the bookmark node"},
        {{"mv", "Work", "Work\\Notes \"ä\"\\Deep"}, 1, "a node cannot move into its own subtree"},
        {{"mv", "Work\\Notes \"ä\"", "work\\notes \"ä\""}, 1, "into its own subtree"},
        {{"add", "", " \t\n"}, 1, "leaves an empty name"},
        {{"rename", "Work", "\r\n"}, 1, "leaves an empty name"},
        {{"rm", ""}, 1, "\"\" is the top level, not a node"},
        {{"rename", "\\", "X"}, 1, "\"\\\" is the top level, not a node"},
        {{"rm", "Work\\\\Site"}, 1, "\"Work\\\\Site\" is no node path: one of its names is empty."},
        {{"add", "\\\\", "X"}, 1, "is no node path"},
        {{"add", "Work"}, 2, usage},
        {{"rename", "Work", "A", "B"}, 2, usage},
        {{"rm", "Work", "--force"}, 2, usage},
        {{"mv", "Work", "", "--purge"}, 2, usage},
        {{"add", "", "X", "--link"}, 2, usage},
        {{"rm"}, 2, usage},
    };
    for (const auto& c : cases) {
        const QStringList arguments = QStringList{c.words[0], folder} + c.words.mid(1);
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        EXPECT_EQ(FolderState(folder), before);
    }
}

// ---- The window's rules --------------------------------------------------------------

// What the window makes of a name typed for a node among Work's children in the sample's
// outline: the name applied, or what it said when it refused.
struct Verdict {
    bool refused = false;
    QString name;
    QString says;
};

enum class Verb { Rename, Add };

// The window renames Work\Site; it adds a child of Work as "New Node" and the person types
// the name over it.
Verdict InTheWindow(Verb verb, const QString& typed) {
    ScriptedPerson person;
    EditingScene scene{person};
    scene.Build({"Work", "\tNotes \"ä\"", "\t\tDeep", "\tSite|Local OR LAN|https://example.org/"});
    TNode* node = verb == Verb::Rename ? FindNodeByPath("Work\\Site", scene.Tree())
                                       : scene.editor.AddChildNode(scene.Select("Work"));
    const Outcome<NameChange> renamed = scene.editor.Rename(node, typed);
    // The window tells the program's text of a refusal.
    if (!renamed) return {true, {}, renamed.Why().message};
    return {false, node->Text(), {}};
}

Verdict InTheCli(Verb verb, const QString& typed) {
    SamplePackage package;
    const CliRun run = verb == Verb::Rename
                           ? RunCli({"rename", package.Folder(), "Work\\Site", "--", typed})
                           : RunCli({"add", package.Folder(), "Work", "--", typed});
    if (run.exitCode != 0) return {true, {}, run.err};
    EXPECT_TRUE(run.out.startsWith("Work\\")) << run.out.toStdString();
    return {false, run.out.mid(5).chopped(1), {}};
}

// tavlo-cli names nodes by the window's own code: a name is refused, cleaned or made
// unique the same way by both. It used to refuse a name that clashed only once cleaned.
TEST(CliEdits, NamesFollowTheWindowsRules) {
    const struct {
        QString typed;
        QString renamed;  // the name Work\Site takes; empty: refused
        QString added;    // the name of the new child of Work; empty: refused
    } cases[] = {
        {"Plan", "Plan", "Plan"},
        {"notes \"Ä\"", "", ""},  // a sibling's name in other letter case
        {"SITE", "SITE", ""},     // the node's own name is free for a rename only
        {" NOTES \"ä\"", "NOTES \"ä\"1", "NOTES \"ä\"1"},  // the clash is the cleaning's
        {"\t site", "site", "site1"},
        {" \tTwo\nLines\r", "TwoLines", "TwoLines"},
        {"Si\\te", "", ""},
        {"  a\\b", "", ""},
    };
    for (const auto& c : cases) {
        for (const Verb verb : {Verb::Rename, Verb::Add}) {
            SCOPED_TRACE(
                (QString(verb == Verb::Rename ? "rename " : "add ") + c.typed).toStdString());
            const Verdict window = InTheWindow(verb, c.typed);
            const Verdict cli = InTheCli(verb, c.typed);
            const QString& expected = verb == Verb::Rename ? c.renamed : c.added;
            EXPECT_EQ(window.refused, expected.isEmpty());
            EXPECT_EQ(window.name, expected);
            EXPECT_EQ(cli.refused, window.refused);
            EXPECT_EQ(cli.name, window.name);
            // The CLI says what the window says, with the sibling that has the name under it.
            EXPECT_TRUE(cli.says.contains(window.says)) << cli.says.toStdString();
        }
    }
}

// Each run derives the key with the production limits, so one test takes the whole way.
TEST(CliEdits, AnEncryptedPackageIsEditedWithItsPassword) {
    SamplePackage package;
    // The later runs open the package with the password given twice here. A failure ends the test,
    // as the checks below need an encrypted package.
    ASSERT_EQ(RunCli({"passwd", package.Folder()}, "\nsecret42\nsecret42\n").exitCode, 0);
    const QString encrypted = FolderState(package.Folder());

    const CliRun withoutPassword = RunCli({"add", package.Folder(), "", "Private"});

    EXPECT_EQ(withoutPassword.exitCode, 1);
    EXPECT_EQ(FolderState(package.Folder()), encrypted);

    const CliRun added =
        RunCli({"add", package.Folder(), "Work", "Private", "--password-stdin"}, "secret42\n");

    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    EXPECT_EQ(added.out, "Work\\Private\n");
    EXPECT_EQ(RunCli({"stat", package.Folder()}).exitCode, 1);  // still asks for the password
    EXPECT_EQ(NodePaths(ShowJson(package.Folder(), {"--password-stdin"}, "secret42\n")),
              QStringList({"Work", "Work\\Private", "Work\\Site", "Work\\Notes \"ä\"",
                           "Work\\Notes \"ä\"\\Deep", "Bookmark", "Recycle Bin"}));
}

}  // namespace
}  // namespace tavlo
