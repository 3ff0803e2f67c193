#include "packages/OpenPackage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "PackageTestSupport.h"
#include "packages/PackageQuestions.h"
#include "storage/PackagePath.h"
#include "storage/StorageTestSupport.h"
#include "support/LockingProcess.h"
#include "support/PackageFixture.h"
#include "support/ScriptedPerson.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::DescribeTreeWithLinks;
using test::PackageFixture;
using test::ScriptedPerson;

// The tree as DescribeTreeWithLinks prints it, one node a line with the link type in brackets.
// Bookmark comes first, which is the sibling order expected of the two.
const char* const kSpecialNodesOnly = "Bookmark [Book Mark:]\nRecycle Bin [Recycle Station:]";

QStringList NoticeTexts(const Notices& notices) {
    QStringList texts;
    for (const Notice& notice : notices) texts << notice.text;
    return texts;
}

// Answers no to whatever the load or save asks; a load then does not resume from the backups.
bool Never(const QString&) {
    return false;
}

// A folder without any package file, as the program folder is before the first save,
// is a new, empty package: no question, no message, the special nodes ready.
TEST(OpenPackageLoad, AFolderWithoutAPackageIsANewEmptyPackage) {
    ScriptedPerson person;
    QTemporaryDir program;
    // The second pass reuses the folder of the first and adds an empty Tavlo subfolder, so the
    // order false, true matters. Neither state may count as a failed load.
    for (const bool withDataFolder : {false, true}) {
        SCOPED_TRACE(withDataFolder);
        if (withDataFolder) {
            ASSERT_TRUE(QDir(program.path()).mkdir("Tavlo"));
        }
        OpenPackage package;
        const OpenPackage::Loaded loaded = package.Load(program.path() + "/", QString());
        EXPECT_EQ(loaded.load.outcome, TQvLoadData::Outcome::Loaded);
        EXPECT_TRUE(loaded.told.empty());
        EXPECT_EQ(package.Folder(), program.path());
        EXPECT_EQ(DescribeTreeWithLinks(package.Tree()), kSpecialNodesOnly);
        EXPECT_EQ(package.Bookmark(), package.Tree().Root(0));
        EXPECT_EQ(package.RecycleBin(), package.Tree().Root(1));
        // No package file was there to read, so the two links counted are those of the special
        // nodes the load made itself.
        EXPECT_EQ(loaded.load.links, 2);
        EXPECT_FALSE(package.IsModified());
        EXPECT_TRUE(person.AllShown().empty()) << person.Texts().join('\n').toStdString();
    }
}

// A package that cannot be loaded still ends with its special nodes, so that the
// commands have a tree to work on; the decision against the backups is the caller's.
TEST(OpenPackageLoad, AFailedLoadEndsWithTheSpecialNodes) {
    ScriptedPerson person;
    PackageFixture pkg;
    pkg.WriteOperateInfo(pkg.Folder());
    // Two tabs put this line at level 2 directly below level 0; the skipped level makes the
    // outline unloadable.
    pkg.WriteOutline({"Root", "\t\tToo deep"});
    pkg.WriteRows({});
    QStringList questions;
    TQvLoadData::Options options;
    // Saying no here ends the load as failed instead of going on to the backups; the list proves
    // that the question comes exactly once.
    options.resumeBackup = [&](const QString& question) {
        questions << question;
        return false;
    };
    OpenPackage package;
    const OpenPackage::Loaded loaded = package.Load(pkg.Folder(), QString(), options);
    EXPECT_TRUE(loaded.Failed());
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith("Loading Data error! If resume backup data?\n"));
    ASSERT_TRUE(package.Bookmark() && package.RecycleBin());
    EXPECT_EQ(package.Bookmark()->Tree(), &package.Tree());
    EXPECT_EQ(package.RecycleBin()->Tree(), &package.Tree());
    EXPECT_TRUE(person.AllShown().empty());  // nothing shown from inside the load
}

TEST(OpenPackageLoad, APackageIsLoadedInSiblingOrderWithWhatItFound) {
    ScriptedPerson person;
    PackageFixture pkg;
    pkg.WriteOperateInfo(pkg.Folder());
    pkg.WriteOutline({"Work", "Bookmark", "Recycle Bin", "Alpha"});
    // The first number of a row is the position of its node in the outline, counted from 0: rows
    // 0, 1 and 2 belong to Work, Bookmark and Recycle Bin. Row 9 lies beyond the four nodes and is
    // left over, which gives the 3 links and 1 unmatched link below.
    pkg.WriteRows({{0, 0, "MAIL", "mailto:me@example.org", ""},
                   {1, 0, "Book Mark", "", ""},
                   {2, 0, "Recycle Station", "", ""},
                   {9, 0, "MAIL", "mailto:lost@example.org", ""}});
    OpenPackage package;
    const OpenPackage::Loaded loaded = package.Load(pkg.Folder(), QString());
    EXPECT_EQ(loaded.load.outcome, TQvLoadData::Outcome::Loaded);
    EXPECT_EQ(package.Bookmark()->Text(), "Bookmark");
    EXPECT_EQ(package.RecycleBin()->Text(), "Recycle Bin");
    EXPECT_EQ(package.Tree().Root(0)->Text(), "Alpha");  // sorted, unlike the file
    EXPECT_EQ(loaded.load.links, 3);
    EXPECT_EQ(loaded.load.unmatchedLinks, 1);
    ASSERT_EQ(loaded.told.size(), 1u);
    EXPECT_EQ(loaded.told[0].icon, PersonInterface::Icon::Warning);
    EXPECT_TRUE(loaded.told[0].text.startsWith("1 links of the package belong to no node"));
    EXPECT_TRUE(person.AllShown().empty());
}

// A special node the load has to make is placed by sibling order like every other root,
// even where the package kept only the one that sorts after it.
TEST(OpenPackageLoad, AMadeSpecialNodeTakesItsPlaceAmongTheRoots) {
    ScriptedPerson person;
    PackageFixture pkg;
    // Row 1 marks Bin as the recycle bin, and with no Book Mark row the load makes Bookmark. The
    // expected order a, b, Bookmark, Bin is not alphabetical, as Bin would come before Bookmark:
    // the special nodes follow the ordinary roots, Bookmark ahead of the recycle bin.
    pkg.WriteOutline({"b", "Bin", "a"});
    pkg.WriteRows({{1, 0, "Recycle Station", "", ""}});
    OpenPackage package;
    package.Load(pkg.Folder(), QString());
    EXPECT_EQ(DescribeTreeWithLinks(package.Tree()).toStdString(),
              "a\nb\nBookmark [Book Mark:]\nBin [Recycle Station:]");
}

// Each reason a database cannot be read gives its own notice.
TEST(OpenPackageLoad, WrongPasswordDamagedAndMissingDatabasesSayWhich) {
    const struct {
        const char* name;
        std::function<void(PackageFixture&)> spoil;
        const char* cause;
    } cases[] = {
        {"wrong password",
         [](PackageFixture& pkg) { test::EncryptDatabase(pkg.File("Data.mdb"), "Right1"); },
         "Wrong password for "},
        {"damaged", [](PackageFixture& pkg) { pkg.WriteBytes("Data.mdb", QByteArray(4096, 'x')); },
         " is damaged: file is not a database"},
        {"missing", [](PackageFixture& pkg) { QFile::remove(pkg.File("Data.mdb")); }, "No file "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPerson person;
        PackageFixture pkg;
        pkg.WriteOperateInfo(pkg.Folder());
        pkg.WriteOutline({"Root"});
        pkg.WriteRows({{0, 0, "MAIL", "mailto:me@example.org", ""}});
        c.spoil(pkg);
        OpenPackage package;
        TQvLoadData::Options options;
        options.resumeBackup = Never;
        options.storage = test::TestStorage();
        const OpenPackage::Loaded loaded = package.Load(pkg.Folder(), "Wrong2", options);
        EXPECT_TRUE(loaded.Failed());
        ASSERT_FALSE(loaded.told.empty());
        EXPECT_EQ(loaded.told[0].icon, PersonInterface::Icon::Error);
        EXPECT_TRUE(loaded.told[0].text.startsWith("Database connected error!\n"));
        EXPECT_TRUE(loaded.told[0].text.contains(c.cause)) << loaded.told[0].text.toStdString();
        EXPECT_FALSE(loaded.told[0].text.contains("MDAC"));
    }
}

// Exporting writes a second package while one is open: loading and saving another
// package leaves the open one as it was, in memory and on disk.
TEST(OpenPackageSecond, LoadsAndSavesBesideTheOpenOne) {
    ScriptedPerson person;
    test::PackageScene scene;
    const QString first = scene.Package("first", {"One"}, {"One"});
    const QString second = scene.Package("second", {"Two"});
    OpenPackage open;
    ASSERT_FALSE(open.Load(first, QString()).Failed());
    open.SetPassword("Secret1");  // held in memory only: nothing saves it here
    TNode* unsaved = open.Tree().Insert(nullptr, -1, "Unsaved");
    open.Select(unsaved);
    open.SetModified(true);
    const QString firstFiles = scene.ReadFile(PackageFile(first, "TData.fam")) +
                               scene.ReadFile(PackageFile(first, "operateinfo"));
    const QString openTree = DescribeTreeWithLinks(open.Tree());

    {
        OpenPackage other;
        ASSERT_FALSE(other.Load(second, QString()).Failed());
        other.Select(other.Tree().Insert(nullptr, -1, "Added"));
        Notices told;
        ASSERT_TRUE(other.Save(second, Never, told)) << NoticeTexts(told).join('\n').toStdString();
        const QString elsewhere = scene.Folder("elsewhere");
        ASSERT_TRUE(other.Save(elsewhere, Never, told));
        EXPECT_EQ(other.Folder(), elsewhere);
        EXPECT_FALSE(other.IsModified());
    }

    EXPECT_EQ(open.Folder(), first);
    EXPECT_EQ(open.Selected(), unsaved);
    EXPECT_EQ(open.Password(), "Secret1");
    EXPECT_TRUE(open.IsModified());
    EXPECT_FALSE(open.Written().package);
    EXPECT_EQ(open.Histories().Path, QStringList{"One"});
    EXPECT_EQ(DescribeTreeWithLinks(open.Tree()), openTree);
    EXPECT_EQ(scene.ReadFile(PackageFile(first, "TData.fam")) +
                  scene.ReadFile(PackageFile(first, "operateinfo")),
              firstFiles);
    OpenPackage reread;
    ASSERT_FALSE(reread.Load(second, QString()).Failed());
    EXPECT_TRUE(DescribeTreeWithLinks(reread.Tree()).contains("Added"));
    EXPECT_TRUE(person.AllShown().empty());
}

// The selected node goes with the tree it stood in: a load or a new package selects nothing.
TEST(OpenPackageSelection, ANewTreeHasNothingSelected) {
    test::PackageScene scene;
    const QString folder = scene.Package("first", {"One"});
    OpenPackage package;
    const std::function<void()> replacements[] = {
        [&] { ASSERT_FALSE(package.Load(folder, QString()).Failed()); },
        [&] { package.StartNew(); },
    };
    for (const std::function<void()>& replace : replacements) {
        package.StartNew();
        package.Select(package.RecycleBin());
        ASSERT_EQ(package.Selected(), package.RecycleBin());
        replace();
        EXPECT_EQ(package.Selected(), nullptr);
    }
}

TEST(OpenPackageSave, AFailedSaveSaysWhyAndKeepsTheChanges) {
    ScriptedPerson person;
    test::PackageScene scene;
    const QString folder = scene.Package("pkg", {"Root"});
    OpenPackage package;
    ASSERT_FALSE(package.Load(folder, QString()).Failed());
    package.SetModified(true);
    Notices told;
    EXPECT_FALSE(
        package.Save(folder, Never, told, test::TestStorage([](FileStep step, const QString&) {
                         return step == FileStep::Rename ? EIO : 0;
                     })));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].text.startsWith("Data Save Erro!\n"));
    EXPECT_TRUE(package.IsModified());
    EXPECT_FALSE(package.Written().package);
    EXPECT_TRUE(person.AllShown().empty());
}

// Another program's save between the load and a save in place is never replaced
// silently: the person is asked, naming the folder; No keeps that program's package as
// it is, Yes writes the tree. Saves of the package's own ask nothing.
TEST(OpenPackageSave, AsksBeforeReplacingWhatAnotherProgramWroteSinceTheLoad) {
    for (const auto answer : {PersonInterface::No, PersonInterface::Yes}) {
        SCOPED_TRACE(answer);
        ScriptedPerson person;
        test::PackageScene scene;
        const QString folder = scene.Package("pkg", {"Ours"});
        OpenPackage package;
        ASSERT_FALSE(package.Load(folder, QString()).Failed());
        Notices told;
        ASSERT_TRUE(package.Save(folder, Never, told));
        ASSERT_TRUE(package.Save(folder, Never, told));
        EXPECT_TRUE(person.AllShown().empty()) << person.Texts().join('\n').toStdString();

        TNodeTree theirs;
        theirs.Insert(nullptr, -1, "Theirs");
        ASSERT_TRUE(TQvSaveData(theirs, folder, {folder}).WritePackage());
        person.Answer(answer);
        EXPECT_EQ(package.Save(folder, SaveQuestion(person), told), answer == PersonInterface::Yes);
        EXPECT_TRUE(told.empty()) << NoticeTexts(told).join('\n').toStdString();
        ASSERT_EQ(person.AllShown().size(), 1u);
        EXPECT_EQ(person.AllShown()[0].text,
                  "The package in " + folder +
                      "/Tavlo has been changed by another program since Tavlo read it.\nReplace "
                      "the other program's change with what this window shows?");
        OpenPackage reread;
        ASSERT_FALSE(reread.Load(folder, QString()).Failed());
        EXPECT_EQ(DescribeTreeWithLinks(reread.Tree()).contains("Theirs"),
                  answer == PersonInterface::No);
        EXPECT_EQ(DescribeTreeWithLinks(reread.Tree()).contains("Ours"),
                  answer == PersonInterface::Yes);
    }
}

TEST(OpenPackageNew, StartsWithTheSpecialNodesAndNothingElse) {
    OpenPackage package;
    QStringList folders;
    const Subscription heard =
        package.OnFolderChanged([&](const QString& folder) { folders << folder; });
    package.SetFolder("/data/old/");
    package.SetPassword("Old1");
    package.Histories().FindText = {"x"};
    package.SetScratchUsed();
    package.SetModified(true);
    package.StartNew();
    EXPECT_EQ(DescribeTreeWithLinks(package.Tree()), kSpecialNodesOnly);
    EXPECT_EQ(folders, (QStringList{"/data/old", ""}));
    EXPECT_TRUE(package.Password().isEmpty());
    EXPECT_TRUE(package.Histories().FindText.isEmpty());
    EXPECT_FALSE(package.Written().scratch);
    EXPECT_FALSE(package.IsModified());
}

// The window and whoever else watches the package each hear every change, until they
// let go: a second subscriber does not silence the first.
TEST(OpenPackageSubscribers, EverySubscriberHearsUntilItLetsGo) {
    OpenPackage package;
    QStringList heard;
    std::optional<Subscription> firstFolder =
        package.OnFolderChanged([&](const QString& folder) { heard << "first folder " + folder; });
    const Subscription secondFolder =
        package.OnFolderChanged([&](const QString& folder) { heard << "second folder " + folder; });
    std::optional<Subscription> firstSave = package.OnSaveOffered(
        [&](bool offered) { heard << QString("first save %1").arg(offered); });
    const Subscription secondSave = package.OnSaveOffered(
        [&](bool offered) { heard << QString("second save %1").arg(offered); });
    package.SetFolder("/data/pkg/");
    package.SetModified(true);
    EXPECT_EQ(heard, (QStringList{"first folder /data/pkg", "second folder /data/pkg",
                                  "first save 1", "second save 1"}));
    heard.clear();
    firstFolder.reset();
    firstSave.reset();
    package.SetFolder("/data/other");
    package.SetModified(false);
    EXPECT_EQ(heard, (QStringList{"second folder /data/other", "second save 0"}));
}

// Save is offered while there are unsaved changes, and for a new package until its first
// save (a new tree may be saved at once, and a failed save leaves it to save); a loaded
// package that nothing changed offers none.
TEST(OpenPackageSave, SaveIsOfferedForChangesAndForANewPackageUntilItIsSaved) {
    ScriptedPerson person;
    test::PackageScene scene;
    const QString folder = scene.Package("pkg", {"Root"});
    const QString target = scene.Folder("target");
    OpenPackage package;
    std::vector<bool> told;
    const Subscription heard =
        package.OnSaveOffered([&](bool offered) { told.push_back(offered); });
    EXPECT_FALSE(package.SaveOffered());

    package.StartNew();
    EXPECT_TRUE(package.SaveOffered());
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(told.back());
    Notices notices;
    EXPECT_FALSE(
        package.Save(target, Never, notices, test::TestStorage([](FileStep step, const QString&) {
                         return step == FileStep::Rename ? EIO : 0;
                     })));
    EXPECT_TRUE(package.SaveOffered());
    package.SetModified(false);
    EXPECT_TRUE(package.SaveOffered());
    EXPECT_TRUE(told.back());
    ASSERT_TRUE(package.Save(target, Never, notices));
    EXPECT_FALSE(package.SaveOffered());
    EXPECT_FALSE(told.back());

    package.StartNew();
    ASSERT_FALSE(package.Load(folder, {}).Failed());
    EXPECT_FALSE(package.SaveOffered());
    EXPECT_FALSE(told.back());
    package.SetModified(true);
    EXPECT_TRUE(package.SaveOffered());
    EXPECT_TRUE(told.back());
}

// A package held while open keeps other programs out from its load until a new package
// replaces it; one loaded without that (a reader, a package written beside the one shown)
// holds nothing between its loads and saves.
TEST(OpenPackageLock, HoldsThePackageOpenOnlyWhenAsked) {
    ScriptedPerson person;
    test::PackageScene scene;
    const QString folder = scene.Package("pkg", {"Root"});
    test::LockingProcess outside;
    ASSERT_TRUE(outside.Started());
    for (const bool holds : {false, true}) {
        SCOPED_TRACE(holds);
        OpenPackage package;
        if (holds) package.HoldWhileOpen();
        ASSERT_FALSE(package.Load(folder, {}).Failed());
        EXPECT_EQ(package.HoldsLock(), holds);
        EXPECT_EQ(outside.CanLock(PackageDataFolder(folder)), !holds);
        Notices told;
        ASSERT_TRUE(package.Save(folder, Never, told));
        EXPECT_EQ(outside.CanLock(PackageDataFolder(folder)), !holds);
        package.StartNew();
        EXPECT_FALSE(package.HoldsLock());
        EXPECT_TRUE(outside.CanLock(PackageDataFolder(folder)));
    }
    EXPECT_TRUE(person.AllShown().empty()) << person.Texts().join('\n').toStdString();
}

// Without a way to wait, a package that another program holds is refused before anything
// is read: the load fails, saying who holds it, and the package open stays open and held.
TEST(OpenPackageLock, APackageAnotherProgramHoldsIsRefusedWithoutAWait) {
    ScriptedPerson person;
    test::PackageScene scene;
    const QString open = scene.Package("open", {"Open"});
    const QString busy = scene.Package("busy", {"Busy"});
    test::LockingProcess outside;
    ASSERT_TRUE(outside.Started());
    ASSERT_TRUE(outside.Hold(PackageDataFolder(busy)));
    OpenPackage package;
    package.HoldWhileOpen();
    ASSERT_FALSE(package.Load(open, {}).Failed());
    const QString shown = DescribeTreeWithLinks(package.Tree());

    const OpenPackage::Loaded refused = package.Load(busy, {});
    EXPECT_TRUE(refused.Failed());
    ASSERT_EQ(refused.told.size(), 1u);
    EXPECT_EQ(refused.told[0].icon, PersonInterface::Icon::Error);
    EXPECT_EQ(refused.told[0].text, "The package in " + PackageDataFolder(busy) + " is in use by " +
                                        outside.HolderText() + ".");
    EXPECT_EQ(package.Folder(), open);
    EXPECT_EQ(DescribeTreeWithLinks(package.Tree()), shown);
    EXPECT_FALSE(outside.CanLock(PackageDataFolder(open)));
    EXPECT_TRUE(person.AllShown().empty()) << person.Texts().join('\n').toStdString();
}

// The journal's entries find their nodes by position in the tree they were recorded on: a
// package that replaces its tree keeps none of them, so no undo reaches into another tree.
TEST(OpenPackageJournal, EveryNewTreeStartsWithAnEmptyJournal) {
    ScriptedPerson person;
    test::PackageScene scene;
    const QString folder = scene.Package("pkg", {"Root"});
    const std::vector<std::pair<const char*, std::function<void(OpenPackage&)>>> replacements = {
        {"new", [](OpenPackage& package) { package.StartNew(); }},
        {"load", [&](OpenPackage& package) { ASSERT_FALSE(package.Load(folder, {}).Failed()); }},
    };
    for (const auto& [name, replace] : replacements) {
        SCOPED_TRACE(name);
        OpenPackage package;
        package.StartNew();
        TNode* node = package.Tree().Insert(nullptr, -1, "Edited");
        package.Journal().RecordRename(node, "Before", 0);
        ASSERT_TRUE(package.Journal().UndoCommand().enabled);
        replace(package);
        EXPECT_EQ(package.Journal().Count(), 0);
        EXPECT_FALSE(package.Journal().UndoCommand().enabled);
    }
}

}  // namespace
}  // namespace tavlo
