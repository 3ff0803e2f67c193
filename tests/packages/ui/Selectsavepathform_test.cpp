#include "packages/ui/Selectsavepathform.h"

#include <gtest/gtest.h>

#include <QCheckBox>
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
    void WriteDefaultFolder(const QString& folder) {
        TQvOptions options;
        options.sPathOfOpenDataBase = folder;
        ASSERT_TRUE(options.Write(DefaultOptionsFilePath()));
    }
    QString DefaultFolderOnDisk() const {
        TQvOptions onDisk;
        onDisk.Read(DefaultOptionsFilePath());
        return onDisk.sPathOfOpenDataBase;
    }
    // Types the folder and presses OK on a shown dialog.
    static void Ok(TfrmSelectSavePath& dialog, const QString& folder) {
        FindPart<QLineEdit>(dialog, "edtOpenPath")->setText(folder);
        FindPart<QPushButton>(dialog, "btnOK")->click();
    }

    PackageScene scene;
    ScriptedPerson person;
    QString open;
};

TEST_F(SaveDialogTest, ShowsItsTexts) {
    TfrmSelectSavePath dialog(open);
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
    const struct {
        QString configured;
        bool ticked;
    } cases[] = {{QString(), true}, {scene.ProgramPath(), true}, {"/data/elsewhere", false}};
    for (const auto& c : cases) {
        WriteDefaultFolder(c.configured);
        TfrmSelectSavePath dialog(open);
        EXPECT_EQ(FindPart<QCheckBox>(dialog, "chkSetDefultOpened")->isChecked(), c.ticked)
            << c.configured.toStdString();
    }
}

TEST_F(SaveDialogTest, OkStaysForTheOpenFolderAMissingOneAndTheProgramFolder) {
    TfrmSelectSavePath dialog(open);
    dialog.show();
    const QString missing = scene.Folder("x") + "/missing";
    for (const QString& folder : {open, missing, scene.ProgramPath()}) {
        Ok(dialog, folder);
        EXPECT_TRUE(dialog.isVisible()) << folder.toStdString();
        EXPECT_FALSE(dialog.Answer().confirmed);
    }
    EXPECT_EQ(person.Texts(),
              (QStringList{"Can not be the same as currently opened data-package path.",
                           "It is insecurity for Saving data to the application-setup "
                           "path,because the saved data-package may be deleted while "
                           "uninstall.Please select a path again."}));
    EXPECT_EQ(DefaultFolderOnDisk(), QString());
}

TEST_F(SaveDialogTest, OkWithAnotherFolderConfirmsAndTheTickSetsTheDefault) {
    const QString target = scene.Folder("target");
    WriteDefaultFolder(QString());
    TfrmSelectSavePath dialog(open);
    dialog.show();
    ASSERT_TRUE(FindPart<QCheckBox>(dialog, "chkSetDefultOpened")->isChecked());
    Ok(dialog, target);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.Answer().confirmed);
    EXPECT_EQ(dialog.Answer().folder, target);
    EXPECT_EQ(DefaultFolderOnDisk(), target);

    WriteDefaultFolder("/data/elsewhere");
    TfrmSelectSavePath unticked(open);
    unticked.show();
    Ok(unticked, target);
    EXPECT_TRUE(unticked.Answer().confirmed);
    EXPECT_EQ(DefaultFolderOnDisk(), "/data/elsewhere");
}

TEST_F(SaveDialogTest, BrowsePutsTheChosenFolderWithoutItsTrailingSeparator) {
    const QString target = scene.Folder("target");
    TfrmSelectSavePath dialog(open);
    person.AnswerFolder(target + "/");
    FindPart<QPushButton>(dialog, "btnBrowse")->click();
    EXPECT_EQ(person.Texts(), QStringList{"Please select a path to store:"});
    EXPECT_EQ(person.FolderStarts(), QStringList{open});  // the open package's folder
    EXPECT_EQ(FindPart<QLineEdit>(dialog, "edtOpenPath")->text(), target);
    FindPart<QPushButton>(dialog, "btnBrowse")->click();  // cancelled: the text stays
    EXPECT_EQ(FindPart<QLineEdit>(dialog, "edtOpenPath")->text(), target);
}

TEST_F(SaveDialogTest, CancelIsNoConfirmation) {
    TfrmSelectSavePath dialog(open);
    dialog.show();
    FindPart<QLineEdit>(dialog, "edtOpenPath")->setText(scene.Folder("target"));
    FindPart<QPushButton>(dialog, "btnCancel")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Answer().confirmed);
    EXPECT_EQ(dialog.Answer().folder, QString());
}

}  // namespace
}  // namespace tavlo
