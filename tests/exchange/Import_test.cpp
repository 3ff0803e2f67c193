#include "exchange/Import.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "exchange/ExchangeTestSupport.h"
#include "exchange/StepAndTell.h"
#include "model/CheckMarks.h"
#include "model/LinkRecord.h"
#include "model/NodePaths.h"
#include "storage/PasswordTrial.h"
#include "storage/StorageTestSupport.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::ExchangeScene;
using test::ReadAll;

LogOnAnswer NoPassword(const QString&) {
    return {kOpenedWithoutAsking};
}

// The tree of the open package without its special nodes, with links.
QString Describe(const TNodeTree& tree) {
    QStringList lines = test::DescribeTreeWithLinks(tree).split('\n');
    lines.removeIf([](const QString& line) {
        return line.startsWith("Bookmark [") || line.startsWith("Recycle Bin [");
    });
    return lines.join('\n');
}

class ImportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        docs = scene.MakeFolder("src/docs");
        scene.WriteFile("src/docs/a.txt", "alpha");
        single = scene.WriteFile("src/single.txt", "single file");
        source.StartNew();
        AddTo(source, "", "Work", docs);
        TNode* notes = AddTo(source, "Work", "Notes", single);
        test::AddLink(notes, LinkKind::LocalOrLan, "https://example.org");
        AddTo(source, "", "Skip", scene.Path("src/single.txt"));
        Notices told;
        ASSERT_TRUE(source.Save(scene.MakeFolder("other"), {}, told));
        scene.SaveOpenPackage();
        pkg = scene.Path("pkg");
    }

    static TNode* AddTo(OpenPackage& package, const QString& parentPath, const QString& name,
                        const QString& path) {
        TNodeTree& tree = package.Tree();
        TNode* node = tree.Insert(parentPath.isEmpty() ? nullptr : FindNodeByPath(parentPath, tree),
                                  -1, name);
        if (!path.isEmpty()) test::AddLink(node, LinkKind::LocalOrLan, path);
        tree.SortAll();
        return node;
    }

    // Steps 1 to 3 with the named nodes checked as clicks check them.
    void Prepare(TQvImport& engine, const QStringList& chosen) {
        engine.SetSourceFolder(scene.Path("other"));
        ASSERT_TRUE(StepAndTell(engine, scene.person));
        for (const QString& path : chosen) ToggleMark(FindNodeByPath(path, engine.SelectionTree()));
        ASSERT_TRUE(StepAndTell(engine, scene.person));
        ASSERT_TRUE(StepAndTell(engine, scene.person));
    }

    ExchangeScene scene;
    OpenPackage source;
    QString docs, single, pkg;
};

// The chosen nodes join the top level with links to byte-exact copies in the package
// folder; links to other things keep their paths; the journal's owner hears of it.
TEST_F(ImportTest, ChosenNodesJoinTheTopLevelWithCopiesInThePackageFolder) {
    TQvImport engine(scene.package, kImportToRoot, NoPassword, scene.person);
    int journalsCleared = 0;
    engine.SetAfterMerge([&] { ++journalsCleared; });
    engine.SetSourceFolder(scene.Path("other"));
    ASSERT_TRUE(StepAndTell(engine, scene.person));
    // The other package's special nodes are not offered, and nothing starts checked.
    EXPECT_EQ(test::DescribeTree(engine.SelectionTree()), "Skip\nWork\n\tNotes");
    for (int i = 0; i < engine.SelectionTree().Count(); ++i)
        EXPECT_EQ(engine.SelectionTree().NodeAt(i)->StateIndex(), kUnchecked);
    ToggleMark(FindNodeByPath("Work\\Notes", engine.SelectionTree()));
    ASSERT_TRUE(StepAndTell(engine, scene.person));
    ASSERT_TRUE(StepAndTell(engine, scene.person));

    EXPECT_TRUE(StepAndTell(engine, scene.person));

    EXPECT_EQ(scene.person.LastText(), "Importing data has completed!");
    EXPECT_EQ(
        Describe(scene.package.Tree()),
        QStringLiteral("Work [Local OR LAN:%1/docs]\n"
                       "\tNotes [Local OR LAN:%1/single.txt] [Local OR LAN:https://example.org]")
            .arg(pkg));
    EXPECT_EQ(ReadAll(pkg + "/docs/a.txt"), "alpha");
    EXPECT_EQ(ReadAll(pkg + "/single.txt"), "single file");
    EXPECT_EQ(journalsCleared, 1);
    EXPECT_TRUE(scene.package.IsModified());
}

TEST_F(ImportTest, ModesPlaceTheNodesAtTheTopUnderTheSelectionOrWhereTheyStood) {
    struct Case {
        const char* name;
        quint8 mode;
        const char* selected;
        QStringList before;  // nodes of the open tree: "parent path|name" (categories)
        const char* after;
        const char* selectedAfter;  // the last copy, for the window to show
    };
    const Case cases[] = {
        {"to the top", kImportToRoot, "", {"|Mine"}, "Mine\nWork\n\tNotes", "Work"},
        {"under the selection",
         kImportToSelected,
         "Mine",
         {"|Mine"},
         "Mine\n\tWork\n\t\tNotes",
         "Mine\\Work"},
        {"no selection: top", kImportToSelected, "", {"|Mine"}, "Mine\nWork\n\tNotes", "Work"},
        {"corresponding: missing levels made",
         kImportToCorrespondingLocation,
         "",
         {"|Mine"},
         "Mine\nWork\n\tNotes",
         "Work"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExchangeScene fresh;
        fresh.package.StartNew();
        for (const QString& entry : c.before)
            AddTo(fresh.package, entry.section('|', 0, 0), entry.section('|', 1), {});
        fresh.SaveOpenPackage();
        TNodeTree& tree = fresh.package.Tree();
        fresh.package.Select(*c.selected ? FindNodeByPath(c.selected, tree) : nullptr);
        TQvImport engine(fresh.package, c.mode, NoPassword, fresh.person);
        engine.SetSourceFolder(scene.Path("other"));
        ASSERT_TRUE(StepAndTell(engine, fresh.person));
        ToggleMark(FindNodeByPath("Work\\Notes", engine.SelectionTree()));
        ASSERT_TRUE(StepAndTell(engine, fresh.person));
        ASSERT_TRUE(StepAndTell(engine, fresh.person));
        MarkAll(engine.Files().Tree(), kUnchecked);  // the nodes only
        ASSERT_TRUE(StepAndTell(engine, fresh.person));
        EXPECT_EQ(
            test::DescribeTree(fresh.package.Tree()).remove("\nBookmark").remove("\nRecycle Bin"),
            c.after);
        EXPECT_EQ(NodePath(fresh.package.Selected()), c.selectedAfter);
    }
}

// Mode 2 puts a node below the path it had, merges into a node with the same name and
// links, and comes in under a free name beside one with other links.
TEST_F(ImportTest, CorrespondingLocationMergesOrRenames) {
    OpenPackage deep;
    deep.StartNew();
    AddTo(deep, "", "Area", {});
    AddTo(deep, "Area", "Projects", {});
    AddTo(deep, "Area\\Projects", "Alpha", single);
    Notices told;
    ASSERT_TRUE(deep.Save(scene.MakeFolder("deep"), {}, told));

    // Alpha marked alone, as "Select Node" marks it: its parent comes along, from where
    // it stood. Nodes only.
    const auto ImportAlpha = [&](OpenPackage& open) {
        TQvImport engine(open, kImportToCorrespondingLocation, NoPassword, scene.person);
        engine.SetSourceFolder(scene.Path("deep"));
        ASSERT_TRUE(StepAndTell(engine, scene.person));
        FindNodeByPath("Area\\Projects\\Alpha", engine.SelectionTree())->SetStateIndex(kChecked);
        ASSERT_TRUE(StepAndTell(engine, scene.person));
        ASSERT_TRUE(StepAndTell(engine, scene.person));
        MarkAll(engine.Files().Tree(), kUnchecked);
        ASSERT_TRUE(StepAndTell(engine, scene.person));
    };
    struct Case {
        const char* name;
        std::function<void(OpenPackage&)> before;
        const char* after;
    };
    const Case cases[] = {
        {"levels made", [](OpenPackage&) {}, "Area\n\tProjects\n\t\tAlpha"},
        {"merged into a node with the same links",
         [&](OpenPackage& p) {
             AddTo(p, "", "area", {});
             AddTo(p, "area", "Projects", {});
             AddTo(p, "area\\Projects", "Beta", {});
         },
         "area\n\tProjects\n\t\tBeta\n\t\tAlpha"},
        {"beside a node with other links",
         [&](OpenPackage& p) {
             AddTo(p, "", "Area", {});
             AddTo(p, "Area", "Projects", docs);
         },
         "Area\n\tProjects1\n\t\tAlpha\n\tProjects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPackage open;
        open.StartNew();
        c.before(open);
        ImportAlpha(open);
        EXPECT_EQ(test::DescribeTree(open.Tree()).remove("\nBookmark").remove("\nRecycle Bin"),
                  c.after);
    }
    // Importing the same again adds nothing, and says so.
    OpenPackage open;
    open.StartNew();
    for (int pass = 0; pass < 2; ++pass) ImportAlpha(open);
    EXPECT_EQ(scene.person.Headlines().last(), "Importing data has completed!");
    EXPECT_TRUE(scene.person.LastText().contains("Nothing was added"));
}

// A package never saved has no folder: copying there would write to the root of the
// file system, so the person is asked to save first and nothing is imported.
TEST_F(ImportTest, APackageWithoutAFolderIsAskedToBeSavedFirst) {
    OpenPackage unsaved;
    unsaved.StartNew();
    TQvImport engine(unsaved, kImportToRoot, NoPassword, scene.person);
    Prepare(engine, {"Work"});
    EXPECT_FALSE(StepAndTell(engine, scene.person));
    EXPECT_EQ(scene.person.Headlines().last(),
              "The open package has not been saved yet, so it has no folder to copy the "
              "imported files into.");
    EXPECT_EQ(Describe(unsaved.Tree()), "");
    EXPECT_FALSE(QFileInfo::exists("/single.txt"));
}

// A name in the file tree that would lead out of the package folder, or into its own
// data folder, is refused and named; the rest is imported.
TEST_F(ImportTest, DestinationsLeavingThePackageFolderAreRefused) {
    const QString tavloFolder = scene.MakeFolder("src/tavlo");
    scene.WriteFile("src/tavlo/Data.mdb", "not a database");
    OpenPackage escaping;
    escaping.StartNew();
    AddTo(escaping, "", "Up", docs + "/..");
    AddTo(escaping, "", "Own", tavloFolder);
    AddTo(escaping, "", "Fine", single);
    Notices told;
    ASSERT_TRUE(escaping.Save(scene.MakeFolder("escaping"), {}, told));
    const QByteArray ownData = ReadAll(pkg + "/Tavlo/Data.mdb");

    TQvImport engine(scene.package, kImportToRoot, NoPassword, scene.person);
    engine.SetSourceFolder(scene.Path("escaping"));
    ASSERT_TRUE(StepAndTell(engine, scene.person));
    MarkAll(engine.SelectionTree(), kChecked);
    ASSERT_TRUE(StepAndTell(engine, scene.person));
    ASSERT_TRUE(StepAndTell(engine, scene.person));
    EXPECT_TRUE(StepAndTell(engine, scene.person));

    const QString shown = scene.person.LastText();
    EXPECT_TRUE(shown.contains(docs + "/.. (refused: ")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(tavloFolder + " (refused: it would land in the package's own"))
        << shown.toStdString();
    EXPECT_EQ(ReadAll(pkg + "/single.txt"), "single file");
    EXPECT_EQ(ReadAll(pkg + "/Tavlo/Data.mdb"), ownData);
    EXPECT_EQ(FindNodeByPath("Up", scene.package.Tree())->LinkAt(0).path.toString(), docs + "/..");
}

// An encrypted package is read with the password the log-on gives; a log-on given up
// stays at the first step.
TEST_F(ImportTest, AnEncryptedPackageAsksForItsPassword) {
    source.SetPassword("Other9");
    Notices told;
    ASSERT_TRUE(source.Save(scene.Path("other"), {}, told));
    QStringList asked;
    for (const bool givesIt : {false, true}) {
        TQvImport engine(
            scene.package, kImportToRoot,
            [&](const QString& folder) {
                asked << folder;
                if (!givesIt || OpensWithoutPassword(folder)) return LogOnAnswer{kLoginGivenUp};
                return LogOnAnswer{kOpenedWithPassword, "Other9"};
            },
            scene.person);
        engine.SetSourceFolder(scene.Path("other"));
        EXPECT_EQ(StepAndTell(engine, scene.person), givesIt);
        EXPECT_EQ(engine.Step(), givesIt ? 1 : 0);
        if (givesIt) {
            EXPECT_EQ(test::DescribeTree(engine.SelectionTree()), "Skip\nWork\n\tNotes");
            ToggleMark(FindNodeByPath("Work", engine.SelectionTree()));
            ASSERT_TRUE(StepAndTell(engine, scene.person));
            ASSERT_TRUE(StepAndTell(engine, scene.person));
            EXPECT_TRUE(StepAndTell(engine, scene.person));
        }
    }
    EXPECT_EQ(asked, QStringList({scene.Path("other"), scene.Path("other")}));
    EXPECT_NE(FindNodeByPath("Work\\Notes", scene.package.Tree()), nullptr);
}

}  // namespace
}  // namespace tavlo
