#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "exchange/ExchangeTestSupport.h"
#include "exchange/Export.h"
#include "exchange/StepAndTell.h"
#include "model/CheckMarks.h"
#include "model/NodePaths.h"

namespace tavlo {
namespace {

using test::ExchangeScene;
using test::ReadAll;
using Button = PersonInterface::Button;

QString CopyOf(const QString& target, const QString& path) {
    return QDir::cleanPath(target + "/Files/" + path);
}

// The copy walk as an export drives it: a linked folder and a linked file, exported
// whole into target.
class CopyWalkTest : public ::testing::Test {
  protected:
    CopyWalkTest() {
        docs = scene.MakeFolder("src/docs");
        scene.WriteFile("src/docs/a.txt", "alpha");
        single = scene.WriteFile("src/single.txt", "single file");
        target = scene.MakeFolder("target");
        scene.AddLinked("", "Docs", docs);
        scene.AddLinked("", "Single", single);
    }

    // Runs the whole export; true when it completed.
    bool Export() {
        TQvExport engine(scene.package, scene.person);
        engine.SetTargetFolder(target);
        for (int step = 0; step < 3; ++step)
            if (!StepAndTell(engine, scene.person)) return false;
        return StepAndTell(engine, scene.person);
    }

    QString SingleLink() {
        OpenPackage exported;
        if (exported.Load(target, {}).Failed()) return "load failed";
        return FindNodeByPath("Single", exported.Tree())->LinkAt(0).path.toString();
    }

    ExchangeScene scene;
    QString docs, single, target;
};

// A folder standing where the file's copy should go makes the copy fail; each answer
// does what it says, and what was skipped is named when the export completes.
TEST_F(CopyWalkTest, AbortRetryIgnoreOnAFailedCopy) {
    struct Case {
        const char* name;
        std::vector<Button> answers;
        bool clearTheWayOnAsk;
        bool completes;
        int questions;
    };
    const Case cases[] = {
        {"ignore", {PersonInterface::Ignore}, false, true, 1},
        {"abort", {PersonInterface::Abort}, false, false, 1},
        {"retry while failing, then ignore",
         {PersonInterface::Retry, PersonInterface::Ignore},
         false,
         true,
         2},
        {"retry once the way is clear", {PersonInterface::Retry}, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(target).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(CopyOf(target, single)));
        scene.person.ClearTexts();
        for (Button answer : c.answers) scene.person.Answer(answer);
        scene.person.WhenAsked([&] {
            if (c.clearTheWayOnAsk) QDir(CopyOf(target, single)).removeRecursively();
        });

        EXPECT_EQ(Export(), c.completes);

        const QString question = "Copying files:" + single + " error!";
        EXPECT_EQ(scene.person.Headlines().count(question), c.questions);
        EXPECT_EQ(ReadAll(CopyOf(target, docs + "/a.txt")), "alpha");  // copied before
        const QString last = scene.person.LastText();
        if (!c.completes) {
            EXPECT_TRUE(last.startsWith("error, operation is cancelled! ")) << last.toStdString();
            EXPECT_FALSE(QFileInfo::exists(target + "/Tavlo"));
        } else if (c.clearTheWayOnAsk) {
            EXPECT_EQ(last, "Exporting data has completed!");
            EXPECT_EQ(SingleLink(), CopyOf(target, single));
            EXPECT_EQ(ReadAll(CopyOf(target, single)), "single file");
        } else {
            EXPECT_TRUE(last.startsWith("Exporting data has completed!\nLeft out:\n" + single +
                                        " (not copied: "))
                << last.toStdString();
            EXPECT_EQ(SingleLink(), single);  // no link to a copy that is not there
        }
        EXPECT_EQ(scene.person.UnusedAnswers(), 0);
    }
}

// Without questions (tavlo-cli), a failed copy is no question: it comes back among the
// run's notices, the program's message with the cause under it, before the closing
// message that names it as left out, and the engine tells nobody itself.
TEST_F(CopyWalkTest, WithoutQuestionsAFailedCopyComesBackBeforeTheClosingMessage) {
    ASSERT_TRUE(QDir().mkpath(CopyOf(target, single)));
    TQvExport engine(scene.package, scene.person);
    engine.SetAskOnCopyFailure(false);
    engine.SetTargetFolder(target);
    for (int step = 0; step < 3; ++step) ASSERT_TRUE(StepAndTell(engine, scene.person));
    scene.person.ClearTexts();

    Notices told;
    ASSERT_TRUE(engine.Next(told));

    EXPECT_TRUE(scene.person.AllShown().empty());
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].icon, PersonInterface::Icon::Error);
    EXPECT_TRUE(
        told[0].text.startsWith("Copying files:" + single + " error!\n" + CopyOf(target, single)))
        << told[0].text.toStdString();
    EXPECT_EQ(told[1].icon, PersonInterface::Icon::Warning);
    EXPECT_TRUE(told[1].text.startsWith("Exporting data has completed!\nLeft out:\n" + single +
                                        " (not copied: "))
        << told[1].text.toStdString();
    EXPECT_EQ(SingleLink(), single);
}

// Break in the middle of a large file stops the copy before its next chunk: the half
// copy is removed, nothing later is copied and no package is written.
TEST_F(CopyWalkTest, BreakStopsInsideALargeFile) {
    const QString big = scene.WriteFile("src/big.bin", test::Pattern(48 << 20));
    scene.AddLinked("", "Big", big);
    TQvExport engine(scene.package, scene.person);
    engine.SetTargetFolder(target);
    for (int step = 0; step < 3; ++step) ASSERT_TRUE(StepAndTell(engine, scene.person));
    // Only the large file is copied, so the Break falls inside it.
    MarkAll(engine.Files().Tree(), kUnchecked);
    for (int i = 0; i < engine.Files().Tree().Count(); ++i) {
        TNode* node = engine.Files().Tree().NodeAt(i);
        if (engine.Files().Of(node).Path == big) node->SetStateIndex(kChecked);
    }
    int runsWhileCopying = 0;
    scene.person.WhenEventsRun([&] {
        if (QDir(QFileInfo(CopyOf(target, big)).path()).exists() && ++runsWhileCopying == 3)
            engine.RequestBreak();
    });

    EXPECT_FALSE(StepAndTell(engine, scene.person));

    EXPECT_TRUE(scene.person.AllShown().empty()) << scene.person.Texts().join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(CopyOf(target, big)));
    EXPECT_TRUE(QDir(QFileInfo(CopyOf(target, big)).path())
                    .entryList(QDir::Files | QDir::Hidden | QDir::System)
                    .isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target + "/Tavlo"));
    // Progress moved by bytes inside the one file before the Break.
    const std::vector<int>& progress = scene.person.Progress();
    EXPECT_TRUE(
        std::any_of(progress.begin(), progress.end(), [](int p) { return p > 0 && p < 100; }));
}

// The progress of the copy counts files by the sizes they had when the file tree was
// built; a file that grew since still leaves the bar within its range, ending full.
TEST_F(CopyWalkTest, ProgressStaysInRangeWhenAFileGrewAfterTheTreeWasBuilt) {
    TQvExport engine(scene.package, scene.person);
    engine.SetTargetFolder(target);
    for (int step = 0; step < 3; ++step) ASSERT_TRUE(StepAndTell(engine, scene.person));
    scene.WriteFile("src/single.txt", test::Pattern(1 << 20));

    ASSERT_TRUE(StepAndTell(engine, scene.person));

    EXPECT_EQ(ReadAll(CopyOf(target, single)), test::Pattern(1 << 20));
    const std::vector<int>& progress = scene.person.Progress();
    EXPECT_TRUE(
        std::all_of(progress.begin(), progress.end(), [](int p) { return p >= 0 && p <= 100; }));
    EXPECT_NE(std::find(progress.begin(), progress.end(), 100), progress.end());
}

// Links inside a copied folder are copied as links, never followed out of it.
TEST_F(CopyWalkTest, SymbolicLinksInAFolderAreCopiedAsLinks) {
    const QString outside = scene.MakeFolder("outside");
    scene.WriteFile("outside/secret.txt", "secret");
    ASSERT_TRUE(QFile::link(outside, docs + "/out"));
    ASSERT_EQ(::symlink("a.txt", QFile::encodeName(docs + "/rel").constData()), 0);

    ASSERT_TRUE(Export());

    const QFileInfo out(CopyOf(target, docs + "/out"));
    EXPECT_TRUE(out.isSymLink());
    EXPECT_EQ(out.symLinkTarget(), outside);
    const QFileInfo rel(CopyOf(target, docs + "/rel"));
    EXPECT_TRUE(rel.isSymLink());
    char raw[64] = {};
    EXPECT_EQ(::readlink(QFile::encodeName(rel.filePath()).constData(), raw, sizeof raw - 1), 5);
    EXPECT_STREQ(raw, "a.txt");
    QDirIterator files(target, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) EXPECT_NE(QFileInfo(files.next()).fileName(), "secret.txt");
}

// A copy never replaces a file it did not write without asking; an identical file counts
// as copied.
TEST_F(CopyWalkTest, ExistingDifferentFilesAreReplacedOnlyWhenThePersonAgrees) {
    ASSERT_TRUE(Export());
    ASSERT_TRUE(Export());  // identical: no question
    EXPECT_EQ(scene.person.UnusedAnswers(), 0);

    scene.WriteFile("src/single.txt", "changed");
    scene.person.Answer(PersonInterface::No);
    ASSERT_TRUE(Export());
    EXPECT_EQ(ReadAll(CopyOf(target, single)), "single file");
    EXPECT_EQ(SingleLink(), single);
    EXPECT_TRUE(scene.person.LastText().contains("Left out:\n" + single + " (kept the different"))
        << scene.person.LastText().toStdString();

    scene.person.Answer(PersonInterface::Yes);
    ASSERT_TRUE(Export());
    EXPECT_EQ(ReadAll(CopyOf(target, single)), "changed");
    EXPECT_EQ(SingleLink(), CopyOf(target, single));
    EXPECT_EQ(scene.person.LastText(), "Exporting data has completed!");
}

}  // namespace
}  // namespace tavlo
