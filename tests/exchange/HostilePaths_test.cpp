#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

#include "exchange/ExchangeTestSupport.h"
#include "exchange/Export.h"
#include "exchange/Import.h"
#include "exchange/StepAndTell.h"
#include "model/CheckMarks.h"
#include "model/LinkRecord.h"
#include "model/NodePaths.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::ExchangeScene;
using test::ReadAll;

QString FirstLink(const TNodeTree& tree, const QString& nodePath) {
    const TNode* node = FindNodeByPath(nodePath, tree);
    return node ? node->LinkAt(0).path.toString() : QStringLiteral("(no node %1)").arg(nodePath);
}

LogOnAnswer NoPassword(const QString&) {
    return {kOpenedWithoutAsking};
}

// Link paths that name no single file or folder the way they look: a NUL inside, the
// root of the file system, a folder that holds the package being written.
class HostilePathsTest : public ::testing::Test {
  protected:
    HostilePathsTest() {
        docs = scene.MakeFolder("src/docs");
        scene.MakeFolder("src/docs/sub");
        scene.WriteFile("src/docs/sub/a.txt", "alpha");
        plain = scene.WriteFile("src/plain.txt", "plain");
    }

    // Saves a package of the links, each its own top-level node, into folder.
    void SavePackageOf(const QList<std::pair<QString, QString>>& links, const QString& folder) {
        OpenPackage source;
        source.StartNew();
        for (const auto& [name, path] : links)
            test::AddLink(source.Tree().Insert(nullptr, -1, name), LinkKind::LocalOrLan, path);
        source.Tree().SortAll();
        Notices told;
        ASSERT_TRUE(source.Save(folder, {}, told));
    }

    ExchangeScene scene;
    QString docs, plain;
};

// The system sees a path only up to a NUL, and the folder before it, walked again and
// again under the longer name, never ended the sizing of the copies. Such a path is
// skipped with its reason and the rest exported. The run goes in a child process that
// may spend only so much time on the processor, so that a walk that does not end fails
// the test instead of hanging it.
TEST_F(HostilePathsTest, ALinkPathWithANulIsSkippedWithItsReason) {
    const QString nul = docs + QChar(0) + "/sub";
    scene.AddLinked("", "Nul", nul);
    scene.AddLinked("", "Plain", plain);
    const QString target = scene.MakeFolder("target");
    const auto exportBounded = [&] {
        const rlimit cpu{20, 20};
        ::setrlimit(RLIMIT_CPU, &cpu);
        TQvExport engine(scene.package, scene.person);
        engine.SetTargetFolder(target);
        bool went = true;
        for (int step = 0; step < 4 && went; ++step) went = StepAndTell(engine, scene.person);
        OpenPackage exported;
        const bool loaded = !exported.Load(target, {}).Failed();
        std::fprintf(stderr, "%s\n", qPrintable(scene.person.LastText()));
        const bool copied = loaded && ReadAll(FirstLink(exported.Tree(), "Plain")) == "plain" &&
                            FirstLink(exported.Tree(), "Nul") == nul;
        std::exit(went && copied ? 0 : 1);
    };
    EXPECT_EXIT(
        exportBounded(), ::testing::ExitedWithCode(0),
        "Exporting data has completed!\nLeft out:\n.*/src/docs\\\\0/sub \\(skipped: it holds a "
        "NUL character, so it names no file\\)");
}

// A link to the root, however written, is never copied, nor is a folder that holds the
// folder the copies go to; the rest is copied, each to where it would go without them,
// and the root is not walked to size it. The root as built is left unchecked; a person
// may check it, and everything in it with it.
TEST_F(HostilePathsTest, TheRootAndFoldersHoldingTheDestinationAreRefusedAndTheRestCopied) {
    const QString holder = QFileInfo(scene.Path("pkg")).path();  // the scene's root
    SavePackageOf(
        {{"Root", "/"}, {"Doubled", "//"}, {"Holder", holder}, {"Docs", docs}, {"Plain", plain}},
        scene.MakeFolder("other"));
    scene.SaveOpenPackage();
    const QString pkg = scene.Path("pkg");
    for (const bool rootChecked : {false, true}) {
        SCOPED_TRACE(rootChecked ? "the root checked" : "as built");
        TQvImport engine(scene.package, kImportToRoot, NoPassword, scene.person);
        engine.SetSourceFolder(scene.Path("other"));
        ASSERT_TRUE(StepAndTell(engine, scene.person));
        MarkAll(engine.SelectionTree(), kChecked);
        ASSERT_TRUE(StepAndTell(engine, scene.person));
        ASSERT_TRUE(StepAndTell(engine, scene.person));
        TNode* root = engine.Files().Tree().FirstRoot();
        ASSERT_EQ(engine.Files().Of(root).Path, "/");
        EXPECT_EQ(root->StateIndex(), kUnchecked);
        if (rootChecked) ToggleMark(root);

        EXPECT_TRUE(StepAndTell(engine, scene.person));

        const QString told = scene.person.LastText();
        EXPECT_TRUE(told.startsWith("Importing data has completed!\nLeft out:\n"))
            << told.toStdString();
        EXPECT_TRUE(told.contains("\n// (refused: it is the root of the file system)"))
            << told.toStdString();
        EXPECT_EQ(told.contains("\n/ (refused: it is the root of the file system)"), rootChecked)
            << told.toStdString();
        EXPECT_TRUE(
            told.contains("\n" + holder + " (refused: it holds " + pkg + ", where the copies go)"))
            << told.toStdString();
        const TNodeTree& tree = scene.package.Tree();
        for (const auto& [node, copied] :
             {std::pair{"Plain", plain}, {"Docs", docs + "/sub/a.txt"}}) {
            const QString copy = FirstLink(tree, node);
            EXPECT_TRUE(copy.startsWith(pkg + "/")) << copy.toStdString();
            EXPECT_EQ(ReadAll(copy + (QString(node) == "Docs" ? "/sub/a.txt" : "")),
                      ReadAll(copied));
        }
        for (const char* node : {"Root", "Doubled", "Holder"})
            EXPECT_FALSE(FirstLink(tree, node).startsWith(pkg)) << node;
    }
}

// An export treats the root the same: checked, it is refused and what it holds is
// exported.
TEST_F(HostilePathsTest, AnExportOfTheRootCopiesWhatIsChosenInIt) {
    scene.AddLinked("", "Root", "/");
    scene.AddLinked("", "Plain", plain);
    const QString target = scene.MakeFolder("target");
    TQvExport engine(scene.package, scene.person);
    engine.SetTargetFolder(target);
    for (int step = 0; step < 3; ++step) ASSERT_TRUE(StepAndTell(engine, scene.person));
    ToggleMark(engine.Files().Tree().FirstRoot());

    EXPECT_TRUE(StepAndTell(engine, scene.person));

    EXPECT_TRUE(
        scene.person.LastText().contains("\n/ (refused: it is the root of the file system)"))
        << scene.person.LastText().toStdString();
    EXPECT_EQ(ReadAll(QDir::cleanPath(target + "/Files/" + plain)), "plain");
}

}  // namespace
}  // namespace tavlo
