#include "exchange/Export.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "exchange/ExchangeTestSupport.h"
#include "exchange/StepAndTell.h"
#include "model/CheckMarks.h"
#include "model/LinkRecord.h"
#include "model/NodePaths.h"
#include "storage/StorageTestSupport.h"
#include "support/ProgramFolderFixture.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::ExchangeScene;
using test::ReadAll;

// The links of the node at the path, as "path" texts.
QStringList LinkPaths(const TNodeTree& tree, const QString& nodePath) {
    QStringList paths;
    const TNode* node = FindNodeByPath(nodePath, tree);
    if (!node) return {QStringLiteral("(no node %1)").arg(nodePath)};
    for (int i = 0; i < node->LinkCount(); ++i) paths << node->LinkAt(i).path.toString();
    return paths;
}

// Where an export into target puts the copy of an absolute path.
QString CopyOf(const QString& target, const QString& path) {
    return QDir::cleanPath(target + "/Files/" + path);
}

// Unchecks every node of the selection tree, then checks the named ones as a click would.
void Choose(TQvComInterface& engine, const QStringList& nodePaths) {
    MarkAll(engine.SelectionTree(), kUnchecked);
    for (const QString& path : nodePaths) {
        TNode* node = FindNodeByPath(path, engine.SelectionTree());
        ASSERT_TRUE(node) << path.toStdString();
        ToggleMark(node);
    }
}

class ExportTest : public ::testing::Test {
  protected:
    ExportTest() {
        docs = scene.MakeFolder("src/docs");
        scene.WriteFile("src/docs/a.txt", "alpha");
        bin = scene.WriteFile("src/docs/sub/b.bin", test::Pattern(70000));
        single = scene.WriteFile("src/single.txt", "single file");
        target = scene.MakeFolder("target");
        scene.AddLinked("", "Work", docs);
        TNode* notes = scene.AddLinked("Work", "Notes", single);
        test::AddLink(notes, LinkKind::LocalOrLan, "https://example.org");
        scene.AddLinked("Work", "Deep", bin);
        scene.AddLinked("", "Other", scene.Path("missing.txt"));
    }

    // Steps 1 to 3 with the nodes chosen; the file tree is ready.
    void PrepareExport(TQvExport& engine, const QStringList& chosen = {"Work"}) {
        engine.SetTargetFolder(target);
        ASSERT_TRUE(StepAndTell(engine, scene.person));
        Choose(engine, chosen);
        ASSERT_TRUE(StepAndTell(engine, scene.person));
        ASSERT_TRUE(StepAndTell(engine, scene.person));
        ASSERT_EQ(engine.Step(), 3);
    }

    TNode* FileNode(TQvExport& engine, const QString& path) {
        TNodeTree& files = engine.Files().Tree();
        for (int i = 0; i < files.Count(); ++i)
            if (engine.Files().Of(files.NodeAt(i)).Path == path) return files.NodeAt(i);
        ADD_FAILURE() << "no file node for " << path.toStdString();
        return nullptr;
    }

    ExchangeScene scene;
    QString docs, bin, single, target;
};

// The chosen nodes are written as a package whose local links point at byte-exact copies
// under Files; other links keep their paths, and the open tree is left as it was.
TEST_F(ExportTest, WritesChosenNodesWithLinksPointingAtExactCopies) {
    const QString before = test::DescribeTreeWithLinks(scene.package.Tree());
    TQvExport engine(scene.package, scene.person);
    PrepareExport(engine);
    EXPECT_EQ(StepAndTell(engine, scene.person), true);
    EXPECT_EQ(scene.person.LastText(), "Exporting data has completed!");

    OpenPackage exported;
    ASSERT_FALSE(exported.Load(target, {}).Failed());
    const TNodeTree& tree = exported.Tree();
    EXPECT_FALSE(FindNodeByPath("Other", tree));
    EXPECT_EQ(LinkPaths(tree, "Work"), QStringList{CopyOf(target, docs)});
    EXPECT_EQ(LinkPaths(tree, "Work\\Deep"), QStringList{CopyOf(target, bin)});
    EXPECT_EQ(LinkPaths(tree, "Work\\Notes"),
              QStringList({CopyOf(target, single), "https://example.org"}));
    for (const QString& original : {single, bin, docs + "/a.txt"})
        EXPECT_EQ(ReadAll(CopyOf(target, original)), ReadAll(original)) << original.toStdString();
    EXPECT_EQ(test::DescribeTreeWithLinks(scene.package.Tree()), before);
}

// A file node left unchecked is not copied and its links keep their paths; a partly
// checked folder is rebuilt from its checked children and its links follow it.
TEST_F(ExportTest, UncheckedFilesStayBehindWithTheirPaths) {
    scene.AddLinked("Work", "Alpha", docs + "/a.txt");
    TQvExport engine(scene.package, scene.person);
    PrepareExport(engine);
    ToggleMark(FileNode(engine, single));
    TNode* a = FileNode(engine, bin)->Parent();  // the folder "sub" is not linked itself
    ASSERT_EQ(engine.Files().Of(a).Path, docs);
    ToggleMark(a);                      // unchecked: docs with it
    ToggleMark(FileNode(engine, bin));  // checked again: docs partly checked
    ASSERT_EQ(a->StateIndex(), kPartlyChecked);
    EXPECT_TRUE(StepAndTell(engine, scene.person));

    OpenPackage exported;
    ASSERT_FALSE(exported.Load(target, {}).Failed());
    EXPECT_EQ(LinkPaths(exported.Tree(), "Work\\Notes"),
              QStringList({single, "https://example.org"}));
    EXPECT_FALSE(QFileInfo::exists(CopyOf(target, single)));
    EXPECT_EQ(LinkPaths(exported.Tree(), "Work"), QStringList{CopyOf(target, docs)});
    EXPECT_EQ(ReadAll(CopyOf(target, bin)), ReadAll(bin));
    EXPECT_FALSE(QFileInfo::exists(CopyOf(target, docs + "/a.txt")));
}

// The file tree nests by path and merges links to the same path into one node.
TEST_F(ExportTest, FileTreeHasOneNodePerPathNestedByFolder) {
    scene.AddLinked("Work", "Again", single);
    TQvExport engine(scene.package, scene.person);
    PrepareExport(engine);
    EXPECT_EQ(test::DescribeTree(engine.Files().Tree()), "docs\n\tb.bin\nsingle.txt");
    EXPECT_EQ(engine.Files().Of(FileNode(engine, single)).Refs.size(), 2u);
}

TEST_F(ExportTest, PackageKeepsTheOpenPackagesPassword) {
    scene.package.SetPassword("Secret7");
    scene.SaveOpenPackage();
    TQvExport engine(scene.package, scene.person);
    PrepareExport(engine);
    EXPECT_TRUE(StepAndTell(engine, scene.person));
    EXPECT_EQ(test::LoadedTree(target), "load failed");
    EXPECT_NE(test::LoadedTree(target, "Secret7"), "load failed");
}

// The refusal comes back to the caller, the program's message with the cause apart,
// and the engine tells nobody itself.
TEST_F(ExportTest, RefusesAMissingTargetAndTheOpenPackagesOwnFolder) {
    scene.SaveOpenPackage();
    const struct {
        QString folder, message, cause;
    } cases[] = {
        {scene.Path("nowhere"), "Folder can't be found, please assign again!", ""},
        {scene.Path("pkg"), "Please select a folder other than the open package's own folder.",
         scene.Path("pkg") + " holds the package being exported from."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        TQvExport engine(scene.package, scene.person);
        engine.SetTargetFolder(c.folder);
        Notices told;
        const Done done = engine.Next(told);
        ASSERT_FALSE(done);
        EXPECT_EQ(done.Why().message, c.message);
        EXPECT_EQ(done.Why().cause, c.cause);
        EXPECT_EQ(done.Why().icon, PersonInterface::Icon::Error);
        EXPECT_TRUE(told.empty());
        EXPECT_EQ(engine.Step(), 0);
    }
    EXPECT_TRUE(scene.person.AllShown().empty());
}

// The open package's folder and the program's folder are refused however the target
// names them: with a separator at its end, doubled separators, through a link.
TEST_F(ExportTest, RefusesTheOpenPackagesAndTheProgramsFolderHoweverWritten) {
    scene.SaveOpenPackage();
    const QString program = scene.MakeFolder("program");
    const test::ScopedProgramFolder programIsThere(program);
    ASSERT_TRUE(QFile::link(program, scene.Path("to-program")));
    const QString pkg = scene.Path("pkg");
    const QString ownFolder = "Please select a folder other than the open package's own folder.";
    const QString programFolder =
        "It is insecurity for Saving data to the application-setup path,because the saved "
        "data-package may be deleted while uninstall.Please select a path again.";
    const std::pair<QString, QString> cases[] = {
        {pkg + "/", ownFolder},
        {pkg + "//", ownFolder},
        {scene.Path("./pkg/../pkg"), ownFolder},
        {program + "/", programFolder},
        {QString(program).replace("/program", "//program//"), programFolder},
        {scene.Path("to-program"), programFolder},
    };
    for (const auto& [folder, refusal] : cases) {
        SCOPED_TRACE(folder.toStdString());
        TQvExport engine(scene.package, scene.person);
        engine.SetTargetFolder(folder);
        EXPECT_FALSE(StepAndTell(engine, scene.person));
        EXPECT_EQ(scene.person.Headlines().last(), refusal);
    }
    EXPECT_TRUE(QDir(program).isEmpty());
}

// The exported history file records the package's folder and nothing else.
TEST_F(ExportTest, TheExportedHistoryFileHoldsOnlyTheFolderEntry) {
    TQvsaveOperateInfo& histories = scene.package.Histories();
    histories.Path << "Work\\Notes";
    histories.FindText << "secret find";
    histories.ReplaceText << "secret replace";
    histories.ReplaceVal << "secret value";
    scene.SaveOpenPackage();
    TQvExport engine(scene.package, scene.person);
    PrepareExport(engine);
    EXPECT_TRUE(StepAndTell(engine, scene.person));
    EXPECT_EQ(scene.person.LastText(), "Exporting data has completed!");
    EXPECT_EQ(ReadAll(target + "/Tavlo/operateinfo"),
              ("DataFolderPath\r\nY" + target + "\r\n").toUtf8());
}

TEST_F(ExportTest, NothingChosenStaysAtTheSelection) {
    TQvExport engine(scene.package, scene.person);
    engine.SetTargetFolder(target);
    ASSERT_TRUE(StepAndTell(engine, scene.person));
    Choose(engine, {});
    EXPECT_FALSE(StepAndTell(engine, scene.person));
    EXPECT_EQ(engine.Step(), 1);
    EXPECT_EQ(scene.person.LastText(), "Please select exported node!");
}

// A link path with ".." parts, or a destination whose folder is a link leading out of
// Files, is refused with its reason while everything else is exported.
TEST_F(ExportTest, DestinationsLeavingFilesAreRefusedAndTheRestExported) {
    const QString outside = scene.MakeFolder("outside");
    struct Case {
        const char* name;
        std::function<QString()> linkPath;  // prepares the scene, gives the escaping path
    };
    const Case cases[] = {
        {"dot-dot parts", [&] { return docs + "/../single.txt"; }},
        {"folder linked out of Files",
         [&] {
             const QString escaping = scene.WriteFile("esc/escape.txt", "escape");
             const QString linkedFolder = CopyOf(target, scene.Path("esc"));
             EXPECT_TRUE(QDir().mkpath(QFileInfo(linkedFolder).path()));
             EXPECT_TRUE(QFile::link(outside, linkedFolder));
             return escaping;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString escaping = c.linkPath();
        TNode* node = scene.AddLinked("Work", "Escaping", escaping);
        TQvExport engine(scene.package, scene.person);
        PrepareExport(engine);
        scene.person.ClearTexts();
        EXPECT_TRUE(StepAndTell(engine, scene.person));
        const QString told = scene.person.LastText();
        EXPECT_TRUE(told.startsWith("Exporting data has completed!\nLeft out:\n" + escaping +
                                    " (refused: "))
            << told.toStdString();
        EXPECT_TRUE(QDir(outside).isEmpty());
        OpenPackage exported;
        ASSERT_FALSE(exported.Load(target, {}).Failed());
        EXPECT_EQ(LinkPaths(exported.Tree(), "Work\\Escaping"), QStringList{escaping});
        EXPECT_EQ(ReadAll(CopyOf(target, docs + "/a.txt")), "alpha");
        scene.package.Tree().Remove(node);
    }
}

}  // namespace
}  // namespace tavlo
