/*
 * Runs whole exports and imports over packages whose nodes link to symbolic links, and checks what
 * ends up on disk, in the resulting tree and in the texts told. The fixture lays out a secret
 * folder and the links to it; Positions lists the ways a node's path can meet such a link, and the
 * export and import tests run through the same list. In both, three successful steps prepare the
 * run and the fourth does the copying. The last test turns to the target side, where the links
 * stand in the folder being written to.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

using test::EntriesState;
using test::ExchangeScene;
using test::LinkTarget;
using test::ReadAll;
using test::RegularFilesHolding;

// A marker to search for: a regular file in the output that holds these bytes shows that a link
// was followed and its content copied.
const QByteArray kSecret = "SECRET-BYTES";

// An export keeps the whole source path below Files. For target /t and path /s/a.txt the joined
// text is /t/Files//s/a.txt, and cleanPath reduces it to /t/Files/s/a.txt.
QString CopyOf(const QString& target, const QString& path) {
    return QDir::cleanPath(target + "/Files/" + path);
}

// A missing node yields a readable text instead of a null dereference, so the comparison fails
// with the node's path in its message.
QString FirstLink(const TNodeTree& tree, const QString& nodePath) {
    const TNode* node = FindNodeByPath(nodePath, tree);
    return node ? node->LinkAt(0).path.toString() : QStringLiteral("(no node %1)").arg(nodePath);
}

// Symbolic links on the way to what a node links: a secret folder outside every package,
// reached through links in the folder the links point into.
class SymbolicLinksTest : public ::testing::Test {
  protected:
    // The state of the secret folder is recorded last, once its file is written; taken earlier, it
    // would differ from every later look even if the engines touched nothing.
    SymbolicLinksTest() {
        secret = scene.MakeFolder("secret");
        scene.WriteFile("secret/passwd", kSecret);
        plain = scene.WriteFile("src/plain.txt", "plain");
        EXPECT_TRUE(QFile::link(secret, scene.Path("src/linkdir")));
        EXPECT_TRUE(QFile::link(secret + "/passwd", scene.Path("src/passwd")));
        docs = scene.MakeFolder("src/docs");
        scene.WriteFile("src/docs/a.txt", "alpha");
        EXPECT_TRUE(QFile::link(secret, docs + "/out"));
        secretBefore = EntriesState(secret);
    }

    // Where the link sits: what a node links, and how the engines must treat it.
    struct Position {
        const char* name;
        QString linked;
        QString linkItself;  // the link recreated in its place; empty: refused
        QString behind;      // the link the path runs through, for a refusal
    };

    // What decides is where the link stands in the path. As the last part, it is the linked thing
    // itself and is recreated; as an earlier part, the path runs through it and is refused. A
    // separator at the end does not turn the first kind into the second: "src/linkdir/" is
    // expected to give the same link as "src/linkdir".
    std::vector<Position> Positions() const {
        return {
            {"the linked file is a link", scene.Path("src/passwd"), scene.Path("src/passwd"), {}},
            {"the linked folder is a link",
             scene.Path("src/linkdir"),
             scene.Path("src/linkdir"),
             {}},
            {"the linked folder, written with a separator at its end",
             scene.Path("src/linkdir/"),
             scene.Path("src/linkdir"),
             {}},
            {"a parent folder is a link",
             scene.Path("src/linkdir/passwd"),
             {},
             scene.Path("src/linkdir")},
            {"a link inside a linked folder leads out of it",
             docs + "/out/passwd",
             {},
             docs + "/out"},
        };
    }

    // Looks in both directions: no secret bytes came out into the folder, and nothing was added or
    // changed behind the links.
    void ExpectNothingBehindTheLinksIn(const QString& folder) {
        EXPECT_EQ(RegularFilesHolding(folder, kSecret), QStringList());
        EXPECT_EQ(EntriesState(secret), secretBefore);
    }

    ExchangeScene scene;
    QString secret, plain, docs, secretBefore;
};

TEST_F(SymbolicLinksTest, ExportRecreatesLinksAndCopiesNothingBehindThem) {
    for (const Position& p : Positions()) {
        SCOPED_TRACE(p.name);
        ExchangeScene fresh;  // a package of its own for each position
        fresh.AddLinked("", "Linked", p.linked);
        fresh.AddLinked("", "Plain", plain);
        fresh.AddLinked("", "Docs", docs);
        const QString target = fresh.MakeFolder("target");
        TQvExport engine(fresh.package, fresh.person);
        engine.SetTargetFolder(target);
        for (int step = 0; step < 3; ++step) ASSERT_TRUE(StepAndTell(engine, fresh.person));

        // The run succeeds for refused positions too: a refusal leaves out one link and is
        // reported, but does not fail the export.
        EXPECT_TRUE(StepAndTell(engine, fresh.person));

        ExpectNothingBehindTheLinksIn(target);
        OpenPackage exported;
        ASSERT_FALSE(exported.Load(target, {}).Failed());
        EXPECT_EQ(ReadAll(FirstLink(exported.Tree(), "Plain")), "plain");
        // The copied folder holds its link to the outside as a link.
        EXPECT_EQ(LinkTarget(CopyOf(target, docs) + "/out"), secret);
        if (!p.linkItself.isEmpty()) {
            // The recreated link sits where a copy would have been, and its target is the same
            // text as the original's, so it still points at the secret folder or file.
            const QString copy = CopyOf(target, p.linkItself);
            EXPECT_EQ(LinkTarget(copy), LinkTarget(p.linkItself));
            EXPECT_EQ(FirstLink(exported.Tree(), "Linked"), copy);
        } else {
            // A refused link keeps its original path in the exported tree, since there is no copy
            // to point it to.
            EXPECT_EQ(FirstLink(exported.Tree(), "Linked"), p.linked);
            EXPECT_TRUE(fresh.person.LastText().contains(
                p.linked + " (refused: it lies behind the symbolic link " + p.behind))
                << fresh.person.LastText().toStdString();
        }
    }
}

TEST_F(SymbolicLinksTest, ImportRecreatesLinksAndCopiesNothingBehindThem) {
    for (const Position& p : Positions()) {
        SCOPED_TRACE(p.name);
        ExchangeScene fresh;
        OpenPackage source;
        source.StartNew();
        // Naming std::pair in the first entry fixes the element type of the list; the other
        // entries are converted to it.
        for (const auto& [name, path] :
             {std::pair{"Linked", p.linked}, {"Plain", plain}, {"Docs", docs}}) {
            TNode* node = source.Tree().Insert(nullptr, -1, name);
            test::AddLink(node, LinkKind::LocalOrLan, path);
        }
        source.Tree().SortAll();
        Notices told;
        ASSERT_TRUE(source.Save(fresh.MakeFolder("other"), {}, told));
        fresh.SaveOpenPackage();
        const QString pkg = fresh.Path("pkg");
        TQvImport engine(
            fresh.package, kImportToRoot,
            [](const QString&) { return LogOnAnswer{kOpenedWithoutAsking}; }, fresh.person);
        engine.SetSourceFolder(fresh.Path("other"));
        ASSERT_TRUE(StepAndTell(engine, fresh.person));
        // Nodes offered for import start unchecked, unlike those of an export, so without this
        // nothing would be chosen and the next step would not go through.
        MarkAll(engine.SelectionTree(), kChecked);
        ASSERT_TRUE(StepAndTell(engine, fresh.person));
        ASSERT_TRUE(StepAndTell(engine, fresh.person));

        EXPECT_TRUE(StepAndTell(engine, fresh.person));

        ExpectNothingBehindTheLinksIn(pkg);
        const TNodeTree& tree = fresh.package.Tree();
        EXPECT_EQ(ReadAll(FirstLink(tree, "Plain")), "plain");
        // Import puts copies directly into the package folder under their own names, not below
        // Files with the whole source path, so src/docs becomes pkg/docs.
        EXPECT_EQ(LinkTarget(pkg + "/docs/out"), secret);
        if (!p.linkItself.isEmpty()) {
            // The name is taken from linkItself, not from linked: for "src/linkdir/"
            // QFileInfo::fileName would be empty, while "src/linkdir" gives "linkdir".
            const QString copy = pkg + "/" + QFileInfo(p.linkItself).fileName();
            EXPECT_EQ(LinkTarget(copy), LinkTarget(p.linkItself));
            EXPECT_EQ(FirstLink(tree, "Linked"), copy);
        } else {
            EXPECT_EQ(FirstLink(tree, "Linked"), p.linked);
            EXPECT_TRUE(fresh.person.LastText().contains(
                p.linked + " (refused: it lies behind the symbolic link " + p.behind))
                << fresh.person.LastText().toStdString();
        }
    }
}

// A target whose own Tavlo or Files folder is a link would have the package or the
// copies written wherever it leads: such a target is refused, whether the link was there
// when it was chosen or planted before the run. A target that is itself a link is the
// folder it leads to.
TEST_F(SymbolicLinksTest, ExportWritesOnlyIntoTheTargetsRealFolders) {
    struct Case {
        const char* name;
        const char* linkedPart;  // the part of the target that is a link to elsewhere
        bool beforeChoosing;
    };
    const Case cases[] = {
        {"Files, before choosing", "Files", true},
        {"Files, planted before the run", "Files", false},
        {"Tavlo, before choosing", "Tavlo", true},
        {"Tavlo, planted before the run", "Tavlo", false},
        {"tavlo in small letters", "tavlo", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExchangeScene fresh;
        fresh.AddLinked("", "Plain", plain);
        const QString target = fresh.MakeFolder("target");
        const QString elsewhere = fresh.MakeFolder("elsewhere");
        // A failed assertion in here returns only from the lambda; the test goes on and still
        // counts as failed.
        const auto plant = [&] {
            ASSERT_TRUE(QFile::link(elsewhere, target + "/" + c.linkedPart));
        };
        if (c.beforeChoosing) plant();
        TQvExport engine(fresh.package, fresh.person);
        engine.SetTargetFolder(target);
        bool went = true;
        // The loop ends at the first refused step, so a link present from the start may be refused
        // at any of the three; which one is left open.
        for (int step = 0; step < 3 && went; ++step) went = StepAndTell(engine, fresh.person);
        if (!c.beforeChoosing) {
            // With no link planted yet, the first three steps must go through; that way the
            // refusal below can only come from the run itself, which has to look at the folders
            // again.
            ASSERT_TRUE(went);
            plant();
            went = StepAndTell(engine, fresh.person);
        }

        EXPECT_FALSE(went);
        // Nothing may be written before the refusal either, so the folder behind the link must
        // still be empty.
        EXPECT_TRUE(QDir(elsewhere).isEmpty());
        EXPECT_EQ(fresh.person.Headlines().last(),
                  "Please select another folder: the package and its copies are written only "
                  "into real folders of " +
                      target + ".");
    }

    // The other side of the rule: here the target is a link, while the folders inside it are real,
    // so all four steps succeed.
    ExchangeScene fresh;
    fresh.AddLinked("", "Plain", plain);
    const QString real = fresh.MakeFolder("real");
    const QString target = fresh.Path("target");
    ASSERT_TRUE(QFile::link(real, target));
    TQvExport engine(fresh.package, fresh.person);
    engine.SetTargetFolder(target);
    for (int step = 0; step < 4; ++step) ASSERT_TRUE(StepAndTell(engine, fresh.person));
    EXPECT_EQ(ReadAll(CopyOf(real, plain)), "plain");
    // The exported package records its copy by the path in the real folder, not by the path
    // through the link that was given as target.
    EXPECT_TRUE(test::LoadedTree(real).contains("Plain [Local OR LAN:" + CopyOf(real, plain) + "]"))
        << test::LoadedTree(real).toStdString();
}

}  // namespace
}  // namespace tavlo
