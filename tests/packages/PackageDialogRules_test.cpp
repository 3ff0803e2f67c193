/*
 * These tests pin down the rules behind the open and save dialogs: which packages are offered, how
 * the default startup folder is stored, and which save folders are refused, created or accepted.
 * PackageScene supplies temporary program and package folders, while ScriptedPerson gives queued
 * answers and records the messages shown. Default-folder tests compare the options in memory with
 * those in the file, because the two can differ. Save-path tests check the verdict together with
 * the exact texts, so a change of wording or of check order shows up here.
 */
#include "packages/PackageDialogRules.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <optional>

#include "PackageTestSupport.h"
#include "storage/StorageTestSupport.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

using test::PackageScene;
using test::ScriptedPerson;

// Compared as a whole string with the recorded text, so it must match the shown message letter for
// letter.
const QString kSameFolder = "Can not be the same as currently opened data-package path.";
const QString kProgramFolder =
    "It is insecurity for Saving data to the application-setup path,because the saved "
    "data-package may be deleted while uninstall.Please select a path again.";

// GoogleTest builds a new fixture for each test, so options, folders and recorded messages don't
// carry over from one test to the next.
class PackageDialogRulesTest : public ::testing::Test {
  protected:
    // The options as the file holds them, read into a record of their own.
    TQvOptions OptionsOnDisk() const {
        TQvOptions onDisk;
        onDisk.Read(DefaultOptionsFilePath());
        return onDisk;
    }
    void WriteDefaultFolder(const QString& folder) {
        TQvOptions options;
        // The other options keep their initial values, and Options() in memory is left untouched.
        options.sPathOfOpenDataBase = folder;
        // A failed ASSERT here ends only this helper; the calling test carries on.
        ASSERT_TRUE(options.Write(DefaultOptionsFilePath()));
    }

    // Declared before person and so destroyed after it; its destructor puts the program-wide
    // options back.
    PackageScene scene;
    ScriptedPerson person;
};

TEST_F(PackageDialogRulesTest, OpenChoicesNeverListTheOpenPackage) {
    // Case and surrounding spaces don't count when matching: both " /DATA/open " and "/data/open"
    // are dropped for "/data/Open". The rest keep their order, b before a, and are not sorted.
    const QStringList recent{"/data/b", " /DATA/open ", "/data/a", "/data/open"};
    EXPECT_EQ(OpenChoices(recent, "/data/Open"), (QStringList{"/data/b", "/data/a"}));
    EXPECT_EQ(OpenChoices(recent, QString()), recent);  // after New nothing is open
}

TEST_F(PackageDialogRulesTest, TickedDefaultIsWrittenEvenWhenOpeningFails) {
    QStringList opened;
    // The callback only notes the folder and returns nothing, so writing the default can't depend
    // on whether a package was opened.
    const auto failingOpen = [&](const QString& folder) { opened << folder; };

    ASSERT_TRUE(OpenChosenPackage("/data/first", false, failingOpen));
    EXPECT_EQ(OptionsOnDisk().sPathOfOpenDataBase, QString());

    ASSERT_TRUE(OpenChosenPackage("/data/second", true, failingOpen));
    EXPECT_EQ(opened, (QStringList{"/data/first", "/data/second"}));
    // The ticked folder has to reach both the options in memory and the file.
    EXPECT_EQ(Options().sPathOfOpenDataBase, "/data/second");
    EXPECT_EQ(OptionsOnDisk().sPathOfOpenDataBase, "/data/second");
}

TEST_F(PackageDialogRulesTest, AnOptionsFileThatCannotBeWrittenFails) {
    WriteDefaultFolder("/data/before");
    // The hook is asked at the file steps: 0 lets a step go ahead, while EIO makes the rename
    // fail. The earlier contents must therefore still be in place afterwards.
    const Done written = SetDefaultStartupFolder("/data/after", [](FileStep step, const QString&) {
        return step == FileStep::Rename ? EIO : 0;
    });
    ASSERT_FALSE(written);
    EXPECT_EQ(written.Why().icon, PersonInterface::Icon::Error);
    EXPECT_TRUE(written.Why().Text().contains(DefaultOptionsFilePath()))
        << written.Why().Text().toStdString();
    // The failure travels only in the returned Done; SetDefaultStartupFolder itself shows nothing.
    EXPECT_TRUE(person.AllShown().empty());
    EXPECT_EQ(OptionsOnDisk().sPathOfOpenDataBase, "/data/before");
}

TEST_F(PackageDialogRulesTest, SaveDefaultStartsTickedOnlyWithoutAnotherDefault) {
    const struct {
        QString configured;
        bool ticked;
    } cases[] = {
        {QString(), true},
        {scene.ProgramPath(), true},
        {" " + scene.ProgramPath().toUpper() + " ", true},
        {"/data/elsewhere", false},
    };
    for (const auto& c : cases) {
        WriteDefaultFolder(c.configured);
        // If this value were used, the first three rows would come out unticked, since it names
        // another folder.
        Options().sPathOfOpenDataBase = "/stale/in/memory";  // the file is read again
        EXPECT_EQ(SaveDefaultStartsTicked(), c.ticked) << c.configured.toStdString();
        // Surrounding spaces are gone after reading, but the case stays: the third row gives the
        // program path in capitals.
        EXPECT_EQ(Options().sPathOfOpenDataBase, c.configured.trimmed());  // read again
    }
}

TEST_F(PackageDialogRulesTest, SavePathChecksInOrder) {
    const QString open = scene.Package("open", {"Root"});
    const QString other = scene.Package("other", {"Other"});  // may already hold a package
    const QString empty = scene.Folder("empty");
    // An empty folder name is Missing without any message or question, and a folder that already
    // holds another package is accepted silently.
    const struct {
        QString folder;
        SavePathVerdict verdict;
        QString message;
    } cases[] = {
        {open, SavePathVerdict::SameAsCurrent, kSameFolder},
        {" " + open.toUpper() + " ", SavePathVerdict::SameAsCurrent, kSameFolder},
        {QString(), SavePathVerdict::Missing, QString()},
        {scene.ProgramPath(), SavePathVerdict::ProgramFolder, kProgramFolder},
        {empty, SavePathVerdict::Accepted, QString()},
        {other, SavePathVerdict::Accepted, QString()},
    };
    for (const auto& c : cases) {
        person.ClearTexts();
        EXPECT_EQ(CheckSavePath(c.folder, open, person), c.verdict) << c.folder.toStdString();
        EXPECT_EQ(person.Texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message})
            << c.folder.toStdString();
    }
    for (const auto& shown : person.AllShown()) EXPECT_EQ(shown.icon, PersonInterface::Icon::Error);
}

// Written with a trailing or doubled separator, a dot or through a link, the open
// package's folder used to be saved over and the program folder saved into.
TEST_F(PackageDialogRulesTest, EverySpellingOfARefusedFolderIsRefused) {
    const QString open = scene.Package("open", {"Root"});
    const QString links = scene.Folder("links");
    // The links sit in a folder of their own, so comparing path text alone could not match them to
    // their targets.
    ASSERT_TRUE(QFile::link(open, links + "/open"));
    ASSERT_TRUE(QFile::link(scene.ProgramPath(), links + "/program"));
    // Each spelling of a folder, given the folder and the link that leads to it.
    const std::function<QString(const QString&, const QString&)> spellings[] = {
        [](const QString& f, const QString&) { return f + "/"; },
        [](const QString& f, const QString&) { return f + "//"; },
        [](const QString& f, const QString&) {
            // For a folder /x/open this gives /x//open.
            return QFileInfo(f).path() + "//" + QFileInfo(f).fileName();
        },
        [](const QString& f, const QString&) {
            // For /x/open this gives /x/./open/. with a dot both inside and at the end.
            return QFileInfo(f).path() + "/./" + QFileInfo(f).fileName() + "/.";
        },
        [](const QString& f, const QString&) { return f + "/Tavlo/.."; },
        [](const QString&, const QString& link) { return link; },
        [](const QString&, const QString& link) { return link + "/"; },
    };
    for (const auto& spell : spellings) {
        const QString openSpelt = spell(open, links + "/open");
        const QString programSpelt = spell(scene.ProgramPath(), links + "/program");
        SCOPED_TRACE(openSpelt.toStdString() + " / " + programSpelt.toStdString());
        person.ClearTexts();
        EXPECT_EQ(CheckSavePath(openSpelt, open, person), SavePathVerdict::SameAsCurrent);
        // The arguments are swapped, because the open package's path may be the one spelt
        // unusually.
        EXPECT_EQ(CheckSavePath(open, openSpelt, person), SavePathVerdict::SameAsCurrent);
        EXPECT_EQ(CheckSavePath(programSpelt, open, person), SavePathVerdict::ProgramFolder);
        // One message per call, in call order.
        EXPECT_EQ(person.Texts(), (QStringList{kSameFolder, kSameFolder, kProgramFolder}));
    }
}

// A folder that is not there is offered to be made with its parents; when it cannot be,
// the person hears what stands in the way.
TEST_F(PackageDialogRulesTest, AMissingFolderIsOfferedToBeMade) {
    const QString open = scene.Package("open", {"Root"});
    const QString base = scene.Folder("base");
    // A plain file that blocks both a folder of the same name and any folder below it.
    test::WriteBytes(base + "/file", "in the way");
    const QString question = "The folder [%1] does not exist. Create it?";
    // %1 is the requested folder and %2 the path in the way: asking for base/file/sub names
    // base/file.
    const QString refusal = "The folder [%1] cannot be created!\n%2 is a file, not a folder";
    const struct {
        const char* name;
        QString folder;
        // Without a value no answer is queued, as the row expects a refusal with no question
        // before it.
        std::optional<PersonInterface::Button> answer;
        SavePathVerdict verdict;
        QStringList texts;
    } cases[] = {
        {"declined",
         base + "/no",
         PersonInterface::No,
         SavePathVerdict::Missing,
         {question.arg(base + "/no")}},
        {"made with its parents",
         base + "/a/b/c",
         PersonInterface::Yes,
         SavePathVerdict::Accepted,
         {question.arg(base + "/a/b/c")}},
        {"a file as parent",
         base + "/file/sub",
         PersonInterface::Yes,
         SavePathVerdict::Missing,
         {question.arg(base + "/file/sub"), refusal.arg(base + "/file/sub", base + "/file")}},
        {"a file itself",
         base + "/file",
         std::nullopt,
         SavePathVerdict::Missing,
         {refusal.arg(base + "/file", base + "/file")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        person.ClearTexts();
        // The answer must be queued before the check, which asks its question during the call.
        if (c.answer) person.Answer(*c.answer);
        EXPECT_EQ(CheckSavePath(c.folder, open, person), c.verdict);
        EXPECT_EQ(person.Texts(), c.texts);
        // Looked up after the call, so it shows that parents were really made on Yes and nothing
        // was made on No.
        EXPECT_EQ(QFileInfo(c.folder).isDir(), c.verdict == SavePathVerdict::Accepted);
    }
}

TEST_F(PackageDialogRulesTest, ThePackageOpenedFromTheProgramFolderCannotBeSavedThere) {
    // The first check wins: the folder is the open package's.
    EXPECT_EQ(CheckSavePath(scene.ProgramPath(), scene.ProgramPath(), person),
              SavePathVerdict::SameAsCurrent);
    // With no package open the first check can't match, so the same folder now falls to the
    // program-folder rule.
    EXPECT_EQ(CheckSavePath(scene.ProgramPath(), QString(), person),
              SavePathVerdict::ProgramFolder);
}

}  // namespace
}  // namespace tavlo
