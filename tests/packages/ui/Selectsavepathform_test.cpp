/*
 * Drives TfrmSelectSavePath through its named child widgets, while a ScriptedPerson supplies the
 * answers to questions and to the folder chooser. The fixture makes one open package, whose folder
 * the dialog must refuse as a target, as it must the program folder. The tests read the outcome
 * from the dialog's visibility, from Answer(), from the texts shown and from the default folder in
 * the options file. A default that a test depends on has to be on disk before the dialog is built,
 * because the tick box takes its starting state from it.
 */
#include "packages/ui/Selectsavepathform.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "packages/PackageTestSupport.h"
#include "support/FindPart.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

using test::FindPart;
using test::PackageScene;
using test::ScriptedPerson;

class SaveDialogTest : public ::testing::Test {
  protected:
    void SetUp() override { open = scene.Package("open", {"Root"}); }
    // Writes a freshly built TQvOptions, so the other settings go into the file with their
    // defaults. ASSERT_TRUE leaves only this helper: a failed write marks the test as failed, but
    // the caller runs on.
    void WriteDefaultFolder(const QString& folder) {
        TQvOptions options;
        options.sPathOfOpenDataBase = folder;
        ASSERT_TRUE(options.Write(DefaultOptionsFilePath()));
    }
    // Reads the file into a new object on each call, so the result is what was written to disk and
    // not a value still held by a dialog.
    QString DefaultFolderOnDisk() const {
        TQvOptions onDisk;
        onDisk.Read(DefaultOptionsFilePath());
        return onDisk.sPathOfOpenDataBase;
    }
    // Types the folder and presses OK on a shown dialog.
    static void Ok(TfrmSelectSavePath& dialog, const QString& folder) {
        // setText replaces the whole text, so one dialog can be tried with several folders in
        // turn. click() runs the handler before it returns, and the caller can check the outcome
        // straight away.
        FindPart<QLineEdit>(dialog, "edtOpenPath")->setText(folder);
        FindPart<QPushButton>(dialog, "btnOK")->click();
    }

    PackageScene scene;
    ScriptedPerson person;
    QString open;
};

TEST_F(SaveDialogTest, ShowsItsTexts) {
    TfrmSelectSavePath dialog(open, person);
    EXPECT_EQ(dialog.windowTitle(), "Save");
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
    EXPECT_TRUE(labels.contains("please input the path the data package is saved to:"));
    EXPECT_EQ(FindPart<QLineEdit>(dialog, "edtOpenPath")->text(), QString());
    EXPECT_EQ(FindPart<QCheckBox>(dialog, "chkSetDefultOpened")->text(),
              "Setting default Startup.");
    EXPECT_TRUE(FindPart<QPushButton>(dialog, "btnOK")->isDefault());
    EXPECT_FALSE(dialog.Answer().confirmed);
}

TEST_F(SaveDialogTest, TheTickStartsSetOnlyWithoutAnotherDefault) {
    // The program folder counts like an empty setting, so both start the box ticked. With
    // /data/elsewhere configured it starts clear, and a plain OK then keeps that setting.
    const struct {
        QString configured;
        bool ticked;
    } cases[] = {{QString(), true}, {scene.ProgramPath(), true}, {"/data/elsewhere", false}};
    for (const auto& c : cases) {
        WriteDefaultFolder(c.configured);
        TfrmSelectSavePath dialog(open, person);
        EXPECT_EQ(FindPart<QCheckBox>(dialog, "chkSetDefultOpened")->isChecked(), c.ticked)
            << c.configured.toStdString();
    }
}

TEST_F(SaveDialogTest, OkStaysForTheOpenFolderAMissingOneAndTheProgramFolder) {
    TfrmSelectSavePath dialog(open, person);
    // A dialog that was not shown is invisible anyway; showing it first makes isVisible() below
    // tell whether OK closed it.
    dialog.show();
    const QString missing = scene.Folder("x") + "/missing";
    person.Answer(PersonInterface::No);  // not made
    for (const QString& folder : {open, missing, scene.ProgramPath()}) {
        Ok(dialog, folder);
        EXPECT_TRUE(dialog.isVisible()) << folder.toStdString();
        EXPECT_FALSE(dialog.Answer().confirmed);
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(person.Texts(),
              (QStringList{"Can not be the same as currently opened data-package path.",
                           "The folder [" + missing + "] does not exist. Create it?",
                           "It is insecurity for Saving data to the application-setup "
                           "path,because the saved data-package may be deleted while "
                           "uninstall.Please select a path again."}));
    // An empty default lets the box start ticked, so a default written before the folder was
    // accepted would show up here.
    EXPECT_EQ(DefaultFolderOnDisk(), QString());
}

// Typed with a trailing or doubled separator, a dot or through a link, the open
// package's folder and the program folder used to be accepted.
TEST_F(SaveDialogTest, OkStaysForEverySpellingOfTheOpenFolderAndTheProgramFolder) {
    // The links lie in a folder of their own, so comparing paths as text cannot match them with
    // their targets; the link has to be resolved.
    const QString links = scene.Folder("links");
    ASSERT_TRUE(QFile::link(open, links + "/open"));
    ASSERT_TRUE(QFile::link(scene.ProgramPath(), links + "/program"));
    const QString sameFolder = "Can not be the same as currently opened data-package path.";
    const QString programFolder =
        "It is insecurity for Saving data to the application-setup path,because the saved "
        "data-package may be deleted while uninstall.Please select a path again.";
    // With the package in /s/open, the first four rows spell it /s/open/, /s/open//, /s//open and
    // /s/./open/., and the fifth reaches it through the link. The other rows do the same for the
    // program folder, one of them by going into Tavlo and back out with two dots.
    const struct {
        QString typed;
        QString says;
    } cases[] = {
        {open + "/", sameFolder},
        {open + "//", sameFolder},
        {QFileInfo(open).path() + "//open", sameFolder},
        {QFileInfo(open).path() + "/./open/.", sameFolder},
        {links + "/open/", sameFolder},
        {scene.ProgramPath() + "/", programFolder},
        {scene.ProgramPath() + "//", programFolder},
        {QFileInfo(scene.ProgramPath()).path() + "//" + QFileInfo(scene.ProgramPath()).fileName(),
         programFolder},
        {scene.ProgramPath() + "/Tavlo/..", programFolder},
        {links + "/program", programFolder},
        {links + "//program/", programFolder},
    };
    TfrmSelectSavePath dialog(open, person);
    dialog.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        person.ClearTexts();
        Ok(dialog, c.typed);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.Answer().confirmed);
        EXPECT_EQ(person.Texts(), QStringList{c.says});
    }
    EXPECT_EQ(DefaultFolderOnDisk(), QString());
}

TEST_F(SaveDialogTest, OkWithAnotherFolderConfirmsAndTheTickSetsTheDefault) {
    const QString target = scene.Folder("target");
    WriteDefaultFolder(QString());
    TfrmSelectSavePath dialog(open, person);
    dialog.show();
    ASSERT_TRUE(FindPart<QCheckBox>(dialog, "chkSetDefultOpened")->isChecked());
    Ok(dialog, target);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.Answer().confirmed);
    EXPECT_EQ(dialog.Answer().folder, target);
    EXPECT_EQ(DefaultFolderOnDisk(), target);

    // The first OK has made target the default. Writing another one before the second dialog is
    // built clears its tick, so the same target is confirmed but the file keeps /data/elsewhere.
    WriteDefaultFolder("/data/elsewhere");
    TfrmSelectSavePath unticked(open, person);
    unticked.show();
    Ok(unticked, target);
    EXPECT_TRUE(unticked.Answer().confirmed);
    EXPECT_EQ(DefaultFolderOnDisk(), "/data/elsewhere");
}

// Yes to making the missing folder makes it with its parents and saves there; where it
// cannot be made the dialog stays and says why.
TEST_F(SaveDialogTest, OkOffersToMakeAMissingFolder) {
    const QString base = scene.Folder("base");
    const QString target = base + "/new/package";
    TfrmSelectSavePath dialog(open, person);
    dialog.show();
    // A plain file where a parent folder would have to be makes creating base/file/sub fail
    // whatever rights the user has.
    QFile blocker(base + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    person.Answer(PersonInterface::Yes);
    Ok(dialog, base + "/file/sub");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(person.AllShown().back().icon, PersonInterface::Icon::Error);
    EXPECT_EQ(person.LastText(), "The folder [" + base + "/file/sub] cannot be created!\n" + base +
                                     "/file is a file, not a folder");

    person.Answer(PersonInterface::Yes);
    Ok(dialog, target);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.Answer().confirmed);
    EXPECT_EQ(dialog.Answer().folder, target);
    EXPECT_TRUE(QFileInfo(target).isDir());
}

TEST_F(SaveDialogTest, BrowsePutsTheChosenFolderWithoutItsTrailingSeparator) {
    const QString target = scene.Folder("target");
    TfrmSelectSavePath dialog(open, person);
    // This one folder serves the first click. The second click finds no scripted answer left,
    // which counts as cancelling the chooser.
    person.AnswerFolder(target + "/");
    FindPart<QPushButton>(dialog, "btnBrowse")->click();
    EXPECT_EQ(person.Texts(), QStringList{"Please select a path to store:"});
    EXPECT_EQ(person.FolderStarts(), QStringList{open});  // the open package's folder
    EXPECT_EQ(FindPart<QLineEdit>(dialog, "edtOpenPath")->text(), target);
    FindPart<QPushButton>(dialog, "btnBrowse")->click();  // cancelled: the text stays
    EXPECT_EQ(FindPart<QLineEdit>(dialog, "edtOpenPath")->text(), target);
}

TEST_F(SaveDialogTest, CancelIsNoConfirmation) {
    TfrmSelectSavePath dialog(open, person);
    dialog.show();
    // A folder that OK would accept is typed in, so the missing confirmation comes from Cancel
    // alone. The typed path must not reach Answer() either.
    FindPart<QLineEdit>(dialog, "edtOpenPath")->setText(scene.Folder("target"));
    FindPart<QPushButton>(dialog, "btnCancel")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Answer().confirmed);
    EXPECT_EQ(dialog.Answer().folder, QString());
}

}  // namespace
}  // namespace tavlo
