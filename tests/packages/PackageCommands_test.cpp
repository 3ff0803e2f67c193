/*
 * Drives the New, Open, Save, Save As and Reopen commands against real package folders on disk,
 * with a scripted person for the messages and a fake host for the log-on and the folder question.
 * Each command works on the shared OpenPackage, which holds the tree, folder, password, modified
 * flag and lock, and on the recent list. Commands that would drop the tree first go through the
 * save question, and a cancelled or failed step must leave that shared state as it was. Tests
 * check the tree in memory and the files separately, since the two differ until a save succeeds.
 * Two flags of the fixture make file steps fail in the middle of a test.
 */
#include "packages/PackageCommands.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <optional>

#include "PackageTestSupport.h"
#include "packages/PackageDialogRules.h"
#include "storage/Databasecompact.h"
#include "storage/PackagePath.h"
#include "storage/StorageTestSupport.h"
#include "support/LockingProcess.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

using test::FakePackageHost;
using test::PackageScene;
using test::ScriptedPerson;

const QString kSaveChanges = "Save changes?";
const QString kSaveError = "Data Save Erro!";

QStringList RootNames(const TNodeTree& tree) {
    QStringList names;
    for (int i = 0; i < tree.RootCount(); ++i) names << tree.Root(i)->Text();
    return names;
}

// Loads into a tree of its own, so the result shows what is in the files, whatever package.Tree()
// holds. No password is given, so this suits unencrypted packages.
QStringList PackageRoots(const QString& folder) {
    TNodeTree tree;
    TQvLoadData(tree, folder).LoadPackage();
    return RootNames(tree);
}

class PackageCommandsTest : public ::testing::Test {
  protected:
    // Opens a package and changes its tree in memory.
    void OpenAndEdit(const QString& folder) {
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(commands.Open(folder));
        package.Tree().Insert(nullptr, -1, "Added");
        package.SetModified(true);
    }

    PackageScene scene;
    ScriptedPerson person;
    OpenPackage package;
    FakePackageHost host;
    // Whether the writes of the recent list fail, as on a full disk.
    bool failRecentWrites = false;
    // The hook captures this and looks at the flag on every call, so a test can switch the failure
    // on and off although the list was built beforehand.
    THistoryOpenManager recent{THistoryOpenManager::kLimit, DefaultReopenFilePath(),
                               [this](FileStep step, const QString&) {
                                   return failRecentWrites && step == FileStep::Write ? ENOSPC : 0;
                               }};
    // Whether every rename of the package's files fails, as on a disk gone read-only.
    bool failRenames = false;
    // Built from the members above, so it must stay declared after them. Only Rename fails: the
    // new files can be written, but they do not take the place of the old ones.
    PackageCommands commands{package, host, recent, person,
                             test::TestStorage([this](FileStep step, const QString&) {
                                 return failRenames && step == FileStep::Rename ? EROFS : 0;
                             })};
};

TEST_F(PackageCommandsTest, AskSaveChangesOnlyAsksWhileModified) {
    EXPECT_EQ(commands.AskSaveChanges(), PackageCommands::kGoOn);
    EXPECT_TRUE(person.AllShown().empty());

    // No also gives kGoOn, the same result as when nothing was modified: the command may go ahead
    // and drop the edits. Only Yes with a completed save gives kSaved.
    const struct {
        PersonInterface::Button answer;
        PackageCommands::SaveChangesAnswer result;
        bool saved;
    } cases[] = {
        {PersonInterface::Yes, PackageCommands::kSaved, true},
        {PersonInterface::No, PackageCommands::kGoOn, false},
        {PersonInterface::Cancel, PackageCommands::kCancelled, false},
    };
    for (const auto& c : cases) {
        // The button's number goes into the folder name, so every case has its own package and
        // cannot find an "Added" saved by an earlier one.
        const QString folder = scene.Package(QString("case%1").arg(c.answer), {"Root"});
        OpenAndEdit(folder);
        person.ClearTexts();
        person.Answer(c.answer);
        EXPECT_EQ(commands.AskSaveChanges(), c.result) << c.answer;
        ASSERT_EQ(person.AllShown().size(), 1u);
        EXPECT_EQ(person.AllShown()[0].text, kSaveChanges);
        EXPECT_EQ(person.AllShown()[0].icon, PersonInterface::Icon::Warning);
        // No does not clear the flag itself; the edits stay in the tree until the command that
        // asked replaces it.
        EXPECT_EQ(package.IsModified(), !c.saved) << c.answer;
        EXPECT_EQ(PackageRoots(folder).contains("Added"), c.saved) << c.answer;
        EXPECT_EQ(host.savePathQuestions, 0);
        package.SetModified(false);  // the next case opens without a question
    }
}

TEST_F(PackageCommandsTest, ASaveThatFailsAfterYesCancelsAndKeepsTheEdits) {
    const QString folder = scene.Package("pkg", {"Root"});
    OpenAndEdit(folder);
    person.Answer(PersonInterface::Yes);
    failRenames = true;
    // Going on after a failed save would throw away edits the user had just asked to keep, so the
    // result has to be the same as for Cancel.
    EXPECT_EQ(commands.AskSaveChanges(), PackageCommands::kCancelled);
    failRenames = false;

    EXPECT_TRUE(package.IsModified());
    EXPECT_EQ(person.Headlines(), (QStringList{kSaveChanges, kSaveError}));
    EXPECT_FALSE(PackageRoots(folder).contains("Added"));
    EXPECT_TRUE(RootNames(package.Tree()).contains("Added"));
}

TEST_F(PackageCommandsTest, YesWithTheFolderQuestionCancelledCancelsTheCommand) {
    commands.New();
    package.Tree().Insert(nullptr, -1, "Unsaved");
    package.SetModified(true);
    // Yes leads to a save, which needs a folder because New left none. No answer is queued at the
    // host, so the folder question counts as cancelled, and with it the second New.
    person.Answer(PersonInterface::Yes);
    commands.New();  // the folder question is not confirmed
    EXPECT_EQ(host.savePathQuestions, 1);
    EXPECT_TRUE(RootNames(package.Tree()).contains("Unsaved"));
    EXPECT_TRUE(package.IsModified());
}

TEST_F(PackageCommandsTest, SaveWritesInPlaceWithoutAsking) {
    const QString folder = scene.Package("pkg", {"Root"});
    OpenAndEdit(folder);
    const QStringList recentBefore = recent.Entries();

    EXPECT_TRUE(commands.SavePackage(false));
    EXPECT_EQ(host.savePathQuestions, 0);
    EXPECT_FALSE(package.IsModified());
    // Set by a save that wrote the package; opening a package clears it again.
    EXPECT_TRUE(package.Written().package);
    EXPECT_TRUE(PackageRoots(folder).contains("Added"));
    EXPECT_EQ(package.Folder(), folder);
    // Saving in place opens no other folder, so the order of the recent list does not change.
    EXPECT_EQ(recent.Entries(), recentBefore);
}

TEST_F(PackageCommandsTest, AFailedSaveKeepsTheEditsTheFolderAndTheRecentList) {
    const QString folder = scene.Package("pkg", {"Root"});
    const QString target = scene.Folder("target");
    OpenAndEdit(folder);
    const QStringList recentBefore = recent.Entries();

    // The first save uses this answer and fails on the way to target; the second goes to the
    // package's own folder without asking. Both stop at the rename.
    host.savePathAnswers.push_back({true, target});
    failRenames = true;
    EXPECT_FALSE(commands.SavePackage(true));
    EXPECT_FALSE(commands.SavePackage(false));
    failRenames = false;

    EXPECT_EQ(person.Headlines(), (QStringList{kSaveError, kSaveError}));
    EXPECT_TRUE(package.IsModified());
    EXPECT_FALSE(package.Written().package);
    // The folder may change only after the files are in place. Otherwise the next plain Save would
    // go to target, and the package would be shown under a folder it was never written to.
    EXPECT_EQ(package.Folder(), folder);
    EXPECT_EQ(recent.Entries(), recentBefore);
    EXPECT_FALSE(PackageRoots(folder).contains("Added"));
}

TEST_F(PackageCommandsTest, SaveAsMovesToTheChosenFolder) {
    const QString folder = scene.Package("pkg", {"Root"});
    const QString other = scene.Package("other", {"Other"});  // its files are replaced
    OpenAndEdit(folder);
    host.savePathAnswers.push_back({true, other});

    EXPECT_TRUE(commands.SavePackage(true));
    EXPECT_EQ(host.savePathQuestions, 1);
    EXPECT_EQ(package.Folder(), other);
    EXPECT_EQ(recent.Entries().first(), other);
    EXPECT_FALSE(package.IsModified());
    EXPECT_TRUE(PackageRoots(other).contains("Added"));
    // The chosen folder ends up with the saved tree alone; what was there is not merged into it.
    EXPECT_FALSE(PackageRoots(other).contains("Other"));
    EXPECT_FALSE(PackageRoots(folder).contains("Added"));  // left as it was
}

// The package shown holds the lock of what was opened or saved into, nothing after New; a
// failed save or a log-on given up keeps the package it had. Another process tells which
// packages are held.
TEST_F(PackageCommandsTest, TheShownPackageHoldsWhatItShows) {
    const QString folder = scene.Package("pkg", {"Root"});
    const QString other = scene.Package("other", {"Other"});
    const QString target = scene.Folder("target");
    test::LockingProcess outside;
    ASSERT_TRUE(outside.Started());
    // The lock belongs to the data folder inside the package, so that is the folder the other
    // process tries to lock.
    const auto held = [&outside](const QString& package) {
        return !outside.CanLock(PackageDataFolder(package));
    };
    package.HoldWhileOpen();
    ASSERT_TRUE(commands.Open(folder));
    EXPECT_TRUE(held(folder));

    // The log-on to other is given up after pkg was opened. The lock on pkg must not be let go
    // before the log-on succeeds, or another process could take the package while it is still
    // shown.
    host.logOnAnswers.push_back({kLoginGivenUp});
    EXPECT_FALSE(commands.Open(other));
    EXPECT_TRUE(held(folder));
    EXPECT_FALSE(held(other));

    host.savePathAnswers.push_back({true, target});
    failRenames = true;
    EXPECT_FALSE(commands.SavePackage(true));
    failRenames = false;
    EXPECT_TRUE(held(folder));

    host.savePathAnswers.push_back({true, target});
    // The same save as before, now with working renames: the lock moves to target and the folder
    // left behind is free again.
    ASSERT_TRUE(commands.SavePackage(true));
    EXPECT_TRUE(held(target));
    EXPECT_FALSE(held(folder));

    commands.New();
    EXPECT_FALSE(held(target));
    EXPECT_FALSE(package.HoldsLock());
    // The failed save is the only thing told in the whole sequence; giving up at the log-on is the
    // user's own choice and brings no message.
    EXPECT_EQ(person.Headlines(), QStringList{kSaveError})
        << person.Texts().join('\n').toStdString();
}

// The recent list keeps its file beside the program; a failed write of it is told, and
// the folder is still offered in this run.
TEST_F(PackageCommandsTest, ARecentListThatCannotBeWrittenIsTold) {
    failRecentWrites = true;
    commands.AddRecent("/data/lost");
    failRecentWrites = false;
    ASSERT_EQ(person.AllShown().size(), 1u);
    EXPECT_EQ(person.AllShown()[0].icon, PersonInterface::Icon::Error);
    EXPECT_TRUE(person.AllShown()[0].text.contains(DefaultReopenFilePath()))
        << person.AllShown()[0].text.toStdString();
    // Memory and file may differ here: the entry is listed now but will be missing at the next
    // start.
    EXPECT_EQ(recent.Entries().first(), "/data/lost");
}

TEST_F(PackageCommandsTest, ThePackageInTheProgramFolderAlwaysAsksAndNeverSavesThere) {
    // Load succeeds although this folder holds no package, as the check further down confirms, so
    // start-up can show an empty tree there.
    ASSERT_TRUE(commands.Load(scene.ProgramPath(), QString()));  // as at start-up
    ASSERT_EQ(package.Folder(), scene.ProgramPath());
    package.Tree().Insert(nullptr, -1, "Root");
    package.SetModified(true);
    const QString target = scene.Folder("target");
    // Four ways to end up without a usable folder: no answer, a folder that was not confirmed, a
    // confirmed but empty one, and the program folder with blanks around it, which must be trimmed
    // before the comparison.
    const std::optional<SavePathAnswer> answers[] = {
        std::nullopt, SavePathAnswer{false, target}, SavePathAnswer{true, QString()},
        SavePathAnswer{true, " " + scene.ProgramPath() + " "}};
    for (const auto& answer : answers) {
        if (answer) host.savePathAnswers.push_back(*answer);
        EXPECT_FALSE(commands.SavePackage(false));
    }
    // One question for each of the four attempts, although a plain Save was asked for.
    EXPECT_EQ(host.savePathQuestions, 4);
    EXPECT_TRUE(package.IsModified());
    // None of the attempts may have left package files in the program folder.
    EXPECT_FALSE(CheckPackagePath(scene.ProgramPath(), QString()));

    host.savePathAnswers.push_back({true, target});
    EXPECT_TRUE(commands.SavePackage(false));
    EXPECT_EQ(package.Folder(), target);
    EXPECT_TRUE(PackageRoots(target).contains("Root"));
}

// The program folder with a trailing or doubled separator, or through a link, used to be
// taken for another folder: Save wrote there in place, and Save As into it.
TEST_F(PackageCommandsTest, NoSpellingOfTheProgramFolderIsSavedInto) {
    const QString program = scene.ProgramPath();
    const QString link = scene.Folder("links") + "/program";
    ASSERT_TRUE(QFile::link(program, link));
    const QString target = scene.Folder("target");
    // Separators at the end or in the middle, a "." part and a link each defeat a plain comparison
    // of the texts; the link can be recognised only by resolving it on disk.
    const QString spellings[] = {program + "/",
                                 program + "//",
                                 QFileInfo(program).path() + "//" + QFileInfo(program).fileName(),
                                 program + "/./",
                                 link,
                                 link + "/"};
    for (const QString& spelling : spellings) {
        SCOPED_TRACE(spelling.toStdString());
        ASSERT_TRUE(commands.Load(spelling, QString()));  // as at start-up
        package.Tree().Insert(nullptr, -1, "Root");
        package.SetModified(true);
        host.savePathQuestions = 0;
        EXPECT_FALSE(commands.SavePackage(false));  // asks, and the question is cancelled
        host.savePathAnswers.push_back({true, spelling});
        EXPECT_FALSE(commands.SavePackage(true));
        // One question from the plain Save, which may not write in place, and one from Save As,
        // whose confirmed answer is then refused.
        EXPECT_EQ(host.savePathQuestions, 2);
        EXPECT_TRUE(package.IsModified());
        // Looked up under the plain path, so a save through any of the spellings would be found.
        EXPECT_FALSE(QFileInfo::exists(PackageFile(program, "TData.fam")));
    }
    // The package is still loaded under the last spelling, the link with a separator, so this
    // plain Save asks too and takes the queued answer.
    host.savePathAnswers.push_back({true, target});
    EXPECT_TRUE(commands.SavePackage(false));
    EXPECT_TRUE(PackageRoots(target).contains("Root"));
}

// The open package under another spelling is the same package: read again, one entry in
// the recent list, hidden from the Open dialog, saved in place and refused by Save As.
TEST_F(PackageCommandsTest, OpeningTheOpenPackageInAnotherSpellingIsOpeningItAgain) {
    const QString folder = scene.Package("pkg", {"Root"});
    const QString link = scene.Folder("links") + "/pkg";
    ASSERT_TRUE(QFile::link(folder, link));
    const QString spellings[] = {folder + "//", QFileInfo(folder).path() + "//pkg/", folder + "/./",
                                 link + "/"};
    for (const QString& spelling : spellings) {
        SCOPED_TRACE(spelling.toStdString());
        // Opens the plain spelling first, so the Open below meets the same package under another
        // name. The edit brings up the save question, which No answers.
        OpenAndEdit(folder);
        person.Answer(PersonInterface::No);
        ASSERT_TRUE(commands.Open(spelling));
        EXPECT_EQ(RootNames(package.Tree()), PackageRoots(folder));  // read afresh
        // Two opens in every turn, in two spellings, still make one entry.
        EXPECT_EQ(recent.Entries().size(), 1);
        // The open package is left out of what can be opened, whichever of its spellings the list
        // or the caller uses.
        EXPECT_TRUE(OpenChoices(recent.Entries(), package.Folder()).isEmpty());
        EXPECT_TRUE(recent.VisibleItems(package.Folder()).isEmpty());
        EXPECT_TRUE(recent.VisibleItems(folder).isEmpty());
        EXPECT_EQ(CheckSavePath(folder, package.Folder(), person), SavePathVerdict::SameAsCurrent);

        package.Tree().Insert(nullptr, -1, "Again");
        package.SetModified(true);
        host.savePathQuestions = 0;
        EXPECT_TRUE(commands.SavePackage(false));
        EXPECT_EQ(host.savePathQuestions, 0);
        EXPECT_TRUE(PackageRoots(folder).contains("Again"));
        package.Tree().Remove(package.Tree().Root(RootNames(package.Tree()).indexOf("Again")));
        // "Again" is taken out and saved, since otherwise the check for it in the next turn could
        // pass on what this turn left in the file.
        EXPECT_TRUE(commands.SavePackage(false));
    }
}

TEST_F(PackageCommandsTest, NewStartsAnEmptyTreeWithoutAFolderAndTouchesNoFile) {
    const QString folder = scene.Package("pkg", {"Root"});
    ASSERT_TRUE(commands.Open(folder));
    // Both files are joined into one text, so a change in either shows up in the comparison after
    // New.
    const QString before =
        scene.ReadFile(folder + "/Tavlo/TData.fam") + scene.ReadFile(folder + "/Tavlo/operateinfo");
    int rebuilt = 0;
    // The recent menu hides the open package, and New leaves none open, so the menu has to be
    // rebuilt, and once is enough.
    recent.SetMenuRebuilder([&] { ++rebuilt; });
    package.Histories().Path = {"Root"};

    commands.New();
    // Even an empty tree has its two fixed nodes, and package.Bookmark() and package.RecycleBin()
    // must point into the new tree and not at nodes of the one just dropped.
    EXPECT_EQ(RootNames(package.Tree()), (QStringList{"Bookmark", "Recycle Bin"}));
    ASSERT_NE(package.RecycleBin(), nullptr);
    ASSERT_NE(package.Bookmark(), nullptr);
    EXPECT_EQ(package.RecycleBin()->Text(), "Recycle Bin");
    EXPECT_EQ(package.Bookmark()->Text(), "Bookmark");
    EXPECT_EQ(package.Folder(), QString());
    EXPECT_EQ(package.Password(), QString());
    EXPECT_TRUE(package.Histories().Path.isEmpty());
    // Save is offered although nothing is modified, so a new package can be written right away.
    EXPECT_TRUE(package.SaveOffered());
    EXPECT_FALSE(package.IsModified());
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(
        scene.ReadFile(folder + "/Tavlo/TData.fam") + scene.ReadFile(folder + "/Tavlo/operateinfo"),
        before);

    // The first Save asks for a folder although Save As was not chosen.
    const QString target = scene.Folder("target");
    host.savePathAnswers.push_back({true, target});
    EXPECT_TRUE(commands.SavePackage(false));
    EXPECT_EQ(host.savePathQuestions, 1);
    EXPECT_EQ(PackageRoots(target), (QStringList{"Bookmark", "Recycle Bin"}));
}

TEST_F(PackageCommandsTest, NewCancelledAtTheSavePromptChangesNothing) {
    const QString folder = scene.Package("pkg", {"Root"});
    OpenAndEdit(folder);
    // Counted from here, so resets caused by the Open in OpenAndEdit do not matter and only one
    // made by New would show.
    const int resets = host.resets;
    person.Answer(PersonInterface::Cancel);
    commands.New();
    EXPECT_EQ(host.resets, resets);
    EXPECT_EQ(package.Folder(), folder);
    EXPECT_TRUE(RootNames(package.Tree()).contains("Added"));
}

TEST_F(PackageCommandsTest, OpenPackageLoadsTheFolderAndRemembersBothPackages) {
    const QString plain = scene.Package("plain", {"Plain"});
    // The third argument holds the path histories stored with the package; they must reach the
    // host in the same order.
    const QString folder = scene.Package("pkg", {"Root"}, {"Root\\Child", "Root"});
    ASSERT_TRUE(commands.Load(scene.ProgramPath(), QString()));  // as at start-up
    package.SetScratchUsed();

    // The trailing separator is gone by the time the host is asked to log on, so log-on, package
    // and recent list all use one spelling.
    EXPECT_TRUE(commands.Open(folder + "/"));
    EXPECT_EQ(host.loggedOnTo, QStringList{folder});
    EXPECT_EQ(package.Folder(), folder);
    EXPECT_TRUE(RootNames(package.Tree()).contains("Root"));
    ASSERT_NE(package.RecycleBin(), nullptr);
    EXPECT_GE(package.Tree().AbsoluteIndex(package.RecycleBin()), 0);
    EXPECT_GE(package.Tree().AbsoluteIndex(package.Bookmark()), 0);
    EXPECT_EQ(host.pathHistory, (QStringList{"Root\\Child", "Root"}));
    // The newest entry comes first. The folder being left is added before the one being opened,
    // which puts the program folder second.
    EXPECT_EQ(recent.Entries(), (QStringList{folder, scene.ProgramPath()}));
    EXPECT_EQ(host.treeFocused, 1);
    EXPECT_FALSE(package.Written().package);
    // The scratch flag was set before the Open, so this shows that a newly opened package starts
    // with both flags cleared.
    EXPECT_FALSE(package.Written().scratch);
    EXPECT_FALSE(package.IsModified());
    EXPECT_EQ(host.hint, "Current opened data package folder path:" + folder);
    EXPECT_TRUE(person.AllShown().empty());

    // A package without histories does not inherit those of the one left.
    EXPECT_TRUE(commands.Open(plain));
    EXPECT_TRUE(host.pathHistory.isEmpty());
    EXPECT_EQ(recent.Entries().mid(0, 2), (QStringList{plain, folder}));
}

TEST_F(PackageCommandsTest, GivingUpAtTheLogOnKeepsTheOpenPackage) {
    const QString folder = scene.Package("pkg", {"Root"});
    const QString locked = scene.Package("locked", {"Locked"});
    ASSERT_TRUE(commands.Open(folder));
    // Pushes the open package to second place. That it is first again after the log-on was given
    // up shows that Open enters the package shown before it logs on, while the one refused is not
    // entered at all.
    ASSERT_TRUE(recent.AddPath("/some/other"));
    const int resets = host.resets;

    host.logOnAnswers.push_back({kLoginGivenUp});
    EXPECT_FALSE(commands.Open(locked));
    EXPECT_EQ(host.resets, resets);
    EXPECT_EQ(package.Folder(), folder);
    EXPECT_TRUE(RootNames(package.Tree()).contains("Root"));
    EXPECT_EQ(recent.Entries().first(), folder);
    EXPECT_FALSE(recent.Entries().contains(locked));
}

TEST_F(PackageCommandsTest, OpenCancelledAtTheSavePromptDoesNotLogOn) {
    const QString folder = scene.Package("pkg", {"Root"});
    const QString other = scene.Package("other", {"Other"});
    OpenAndEdit(folder);
    const QStringList recentBefore = recent.Entries();
    person.Answer(PersonInterface::Cancel);
    EXPECT_FALSE(commands.Open(other));
    // The single log-on comes from OpenAndEdit. The save question has to be settled before the
    // host is asked for a password.
    EXPECT_EQ(host.loggedOnTo, QStringList{folder});
    EXPECT_EQ(recent.Entries(), recentBefore);
    person.Answer(PersonInterface::No);
    // No lets the command past the save question, but an empty folder ends it before any log-on.
    EXPECT_FALSE(commands.Open(QString()));
    EXPECT_EQ(host.loggedOnTo, QStringList{folder});
}

TEST_F(PackageCommandsTest, OpeningTheOpenPackageAgainReadsItAfresh) {
    const QString folder = scene.Package("pkg", {"Root"});
    OpenAndEdit(folder);
    person.Answer(PersonInterface::No);
    EXPECT_TRUE(commands.Open(folder));
    // The edit was in memory only, so its absence proves that the files were read again instead of
    // the open tree being kept.
    EXPECT_FALSE(RootNames(package.Tree()).contains("Added"));
    EXPECT_TRUE(RootNames(package.Tree()).contains("Root"));
}

TEST_F(PackageCommandsTest, OpensAPasswordProtectedPackageWithTheLogOnsPassword) {
    const QString folder = scene.Package("pkg", {"Secret"});
    test::EncryptDatabase(PackageFile(folder, "Data.mdb"), "Pass1");
    package.SetPassword("Previous");

    // The password typed at the log-on replaces "Previous", which was left from an earlier
    // package. Loading with the old one would fail on the encrypted database.
    host.logOnAnswers.push_back({kOpenedWithPassword, "Pass1"});
    EXPECT_TRUE(commands.Open(folder));
    EXPECT_EQ(package.Password(), "Pass1");
    EXPECT_TRUE(RootNames(package.Tree()).contains("Secret"));
    EXPECT_TRUE(person.AllShown().empty());

    package.Tree().Insert(nullptr, -1, "Added");
    package.SetModified(true);
    ASSERT_TRUE(commands.SavePackage(false));
    // Saved with the same password.
    EXPECT_FALSE(test::ReadDataRows(PackageFile(folder, "Data.mdb"), "Pass1").isEmpty());
}

TEST_F(PackageCommandsTest, ReopenOpensOnlyAFolderThatStillHoldsAPackage) {
    const QString folder = scene.Package("pkg", {"Root"});
    const QString gone = scene.Folder("gone");
    // Newest first: folder, added last, gets index 0 and gone gets index 1.
    ASSERT_TRUE(recent.AddPath(gone));
    ASSERT_TRUE(recent.AddPath(folder));

    commands.Reopen(1);
    EXPECT_EQ(person.Texts(), QStringList{"There is integrated data information in folder [" +
                                          gone + "]!\n" + gone + " has no Tavlo subfolder"});
    // The folder is checked before the log-on, so nobody is asked for the password of a package
    // that is no longer there.
    EXPECT_TRUE(host.loggedOnTo.isEmpty());

    // Index 0 is still folder, so the refused Reopen did not reorder the list.
    commands.Reopen(0);
    EXPECT_EQ(host.loggedOnTo, QStringList{folder});
    EXPECT_EQ(package.Folder(), folder);
}

// The program folder is in the recent list once left; while it holds only the program's
// own databases the message says which package files are missing.
TEST_F(PackageCommandsTest, ReopeningTheProgramFolderWithoutAPackageSaysWhatIsMissing) {
    ASSERT_TRUE(commands.Load(scene.ProgramPath(), QString()));  // as at start-up
    const QString folder = scene.Package("pkg", {"Root"});
    ASSERT_TRUE(commands.Open(folder));
    ASSERT_EQ(recent.Entries().at(1), scene.ProgramPath());

    commands.Reopen(1);
    // Here the Tavlo subfolder exists, unlike in the test above, so the message names the data
    // folder and lists the three files it lacks.
    EXPECT_EQ(person.Texts(),
              QStringList{"There is integrated data information in folder [" + scene.ProgramPath() +
                          "]!\n" + PackageDataFolder(scene.ProgramPath()) +
                          " holds no Data.mdb, operateinfo, TData.fam"});
    EXPECT_EQ(package.Folder(), folder);
}

TEST_F(PackageCommandsTest, SavingInPlaceAfterABackupLoadKeepsTheBackups) {
    const QString folder = scene.Package("pkg", {"Root"});
    TNodeTree second;
    second.Insert(nullptr, -1, "Second");
    // Writing over an existing package turns the old files into the "~" backups: TData.fam now
    // holds Second and ~TData.fam still holds Root.
    ASSERT_TRUE(TQvSaveData(second, folder, {folder}).WritePackage());  // ~TData.fam: Root
    const QString outline = PackageFile(folder, "TData.fam");
    // "A" is at level 0 and "deep", with two tabs, at level 2. With no level 1 between them the
    // outline cannot be read as a tree, and the backups are offered instead.
    test::WriteBytes(outline, "A\r\n\t\tdeep\r\n");  // skips a level
    const QString backup = scene.ReadFile(PackageFile(folder, "~TData.fam"));

    person.Answer(PersonInterface::Ok);  // load the backups
    ASSERT_TRUE(commands.Open(folder));
    ASSERT_TRUE(RootNames(package.Tree()).contains("Root"));
    package.SetModified(true);
    ASSERT_TRUE(commands.SavePackage(false));
    // A save usually makes the current files the new backups. Here that would put the damaged
    // outline over the one good copy, so after a load from the backups the old backups must stay.
    EXPECT_EQ(scene.ReadFile(PackageFile(folder, "~TData.fam")), backup);
    // Without this, a save that wrote nothing at all would also pass the check of the backup.
    EXPECT_NE(scene.ReadFile(outline), "A\r\n\t\tdeep\r\n");
}

// A damaged database is named as damaged, the load from the backups is told, and Save is
// offered at once: it writes the package's files anew from what was loaded.
TEST_F(PackageCommandsTest, ADamagedDatabaseIsToldLoadedFromTheBackupAndSaveRepairsIt) {
    const QString folder = scene.Package("pkg", {"Root"});
    TNodeTree saved;
    saved.Insert(nullptr, -1, "Root");
    ASSERT_TRUE(TQvSaveData(saved, folder, {folder}).WritePackage());  // the backups
    const QString data = PackageFile(folder, "Data.mdb");
    // 4096 bytes of "x" have no database header, so the file fails when it is read and not because
    // it is missing.
    test::WriteBytes(data, QByteArray(4096, 'x'));

    ASSERT_TRUE(commands.Open(folder));
    // The error and the notice about the backups, in that order. No answer was scripted: unlike a
    // damaged outline, this case loads the backups without waiting for consent.
    ASSERT_EQ(person.AllShown().size(), 2u) << person.Texts().join('\n').toStdString();
    EXPECT_EQ(person.Texts()[0],
              "Database connected error!\n" + data + " is damaged: file is not a database");
    EXPECT_EQ(person.AllShown()[0].icon, PersonInterface::Icon::Error);
    EXPECT_TRUE(person.Texts()[1].startsWith("The backups ~TData.fam and ~Data.mdb were loaded"));
    EXPECT_TRUE(RootNames(package.Tree()).contains("Root"));
    // Nothing was edited, but the tree no longer matches the damaged files, so the load itself has
    // to mark the package as modified.
    EXPECT_TRUE(package.IsModified());

    ASSERT_TRUE(commands.SavePackage(false));
    EXPECT_FALSE(package.IsModified());
    person.ClearTexts();
    // A second Open without any message proves that the save replaced the damaged database and did
    // not just clear the flag.
    ASSERT_TRUE(commands.Open(folder));
    EXPECT_TRUE(person.AllShown().empty()) << person.Texts().join('\n').toStdString();
    EXPECT_TRUE(RootNames(package.Tree()).contains("Root"));
    EXPECT_FALSE(package.IsModified());
}

}  // namespace
}  // namespace tavlo
