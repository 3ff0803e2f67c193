/*
 * Checks the options dialog, which edits the default package path and the import mode. Two places
 * hold these settings, the shared Options() object in memory and the options file, and the tests
 * tell them apart by reading the file into a separate object through Stored. Runner takes the
 * place of the modal loop for dialogs opened from this one, so the list of data folders can be
 * driven by a function set beforehand. OptionListTest adds stored folders to try that list.
 */
#include "packages/ui/Optionform.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>

#include "common/ProgramFolder.h"
#include "packages/Options.h"
#include "packages/ui/DataFolderPathForm.h"
#include "shell/ShellTestSupport.h"
#include "storage/Database.h"
#include "storage/ProgramDatabases.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

using test::ScriptedPerson;

const QString kRestart =
    QStringLiteral("Restart the program to let the parameter setting become effective.");

class OptionDialogTest : public ::testing::Test {
  protected:
    // The shared options are saved before they are changed, so that TearDown can put them back.
    // The file then starts with a known state, mode 0 and the path of package_, which later checks
    // of Stored rely on.
    void SetUp() override {
        ASSERT_TRUE(program_.isValid() && package_.isValid());
        saved_ = Options();
        ASSERT_TRUE(test::WritePackage(package_.path(), {QStringLiteral("Songs")}));
        Options().sPathOfOpenDataBase = package_.path();
        Options().IMPORT_MODE = 0;
        ASSERT_TRUE(Options().Write(IniPath()));
    }
    // Options() outlives each test, so without this a changed path or mode would reach the next
    // one.
    void TearDown() override { Options() = saved_; }

    QString IniPath() const { return DefaultOptionsFilePath(); }
    TQvOptions Stored() const {
        // Reading into a fresh object shows what is on disk, untouched by changes that exist only
        // in Options().
        TQvOptions stored;
        stored.Read(IniPath());
        return stored;
    }
    // Shows the dialog as the desktop would, minus the nested loop; answers the list of
    // data folder paths with listSteps.
    ModalRunner Runner() {
        // The dialog is shown, acted on at once and its result returned, so no call blocks waiting
        // for input.
        return [this](QDialog& dialog) {
            dialog.show();
            if (auto* list = qobject_cast<TfrmListOfDataFolderPath*>(&dialog)) {
                // listSteps is empty unless a test sets it, and calling an empty std::function
                // would throw.
                if (listSteps) listSteps(*list);
            }
            return dialog.result();
        };
    }

    QTemporaryDir program_;
    // Built from program_.path(), so it must be declared after program_; it is also destroyed
    // before that folder is removed.
    test::ScopedProgramFolder programFolder_{program_.path()};
    QTemporaryDir package_;
    ScriptedPerson person_;
    TQvOptions saved_;
    std::function<void(TfrmListOfDataFolderPath&)> listSteps;
};

TEST_F(OptionDialogTest, ShowsTheSettingsInMemory) {
    // SetUp wrote mode 0 to the file, so a checked "selected node" button proves that the dialog
    // takes the mode from memory.
    Options().IMPORT_MODE = 1;
    TfrmOption dialog(program_.path(), person_, nullptr, Runner());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Options");
    EXPECT_EQ(dialog.btnBrowse()->text(), "&Browse...");
    EXPECT_EQ(dialog.radImportToRoot()->text(), "Imported to root");
    EXPECT_EQ(dialog.radImportToSelect()->text(), "Imported to selected node");
    EXPECT_EQ(dialog.radImportMix()->text(), "Automatically import to corresponding location");
    // The dialog itself is shown, so this button is invisible because it has been hidden, not
    // because its parent is.
    EXPECT_FALSE(dialog.radImportMix()->isVisible());
    EXPECT_TRUE(dialog.radImportToSelect()->isChecked());
    EXPECT_EQ(dialog.edtPathOfCurrentUseFolder()->text(), package_.path());
    EXPECT_FALSE(dialog.PathChanged());
    EXPECT_TRUE(dialog.OKBtn()->isDefault());
}

TEST_F(OptionDialogTest, WithoutADefaultTheCurrentPackageIsShownAndAnUnknownModeChecksNothing) {
    Options().sPathOfOpenDataBase.clear();
    // The three buttons have no match for 7, so none may end up checked.
    Options().IMPORT_MODE = 7;
    TfrmOption dialog(program_.path(), person_, nullptr, Runner());
    dialog.show();
    // With no stored default, the path given to the constructor fills the field.
    EXPECT_EQ(dialog.edtPathOfCurrentUseFolder()->text(), program_.path());
    EXPECT_FALSE(dialog.radImportToRoot()->isChecked());
    EXPECT_FALSE(dialog.radImportToSelect()->isChecked());
    EXPECT_FALSE(dialog.radImportMix()->isChecked());
}

TEST_F(OptionDialogTest, OkUntouchedWritesWithoutTheRestartMessage) {
    // With the file gone, the path read back below can only come from the OK click.
    QFile::remove(IniPath());
    TfrmOption dialog(program_.path(), person_, nullptr, Runner());
    dialog.show();
    dialog.OKBtn()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(person_.Texts().isEmpty());
    EXPECT_EQ(Stored().sPathOfOpenDataBase, package_.path());
}

TEST_F(OptionDialogTest, AnEmptyPathStoresTheProgramFolder) {
    TfrmOption dialog(program_.path(), person_, nullptr, Runner());
    dialog.show();
    // The blanks are trimmed to an empty text, which stays empty in the field while the program
    // folder is what gets stored. As the path was edited, the restart message appears.
    dialog.edtPathOfCurrentUseFolder()->setText(QStringLiteral("  "));
    dialog.OKBtn()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.edtPathOfCurrentUseFolder()->text(), "");
    EXPECT_EQ(person_.Texts(), QStringList({kRestart}));
    EXPECT_EQ(Options().sPathOfOpenDataBase, ProgramFolder());
    EXPECT_EQ(Stored().sPathOfOpenDataBase, ProgramFolder());
}

TEST_F(OptionDialogTest, APathWithoutAPackageNeverClosesTheDialog) {
    // The folder really exists but is empty, so what OK objects to is the lack of a package.
    const QString empty = program_.path() + "/Empty";
    ASSERT_TRUE(QDir().mkpath(empty));
    TfrmOption dialog(program_.path(), person_, nullptr, Runner());
    dialog.show();
    dialog.edtPathOfCurrentUseFolder()->setText(empty);
    dialog.OKBtn()->click();  // the chooser is cancelled
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.edtPathOfCurrentUseFolder()->text(), empty);
    person_.AnswerFolder(package_.path());
    dialog.OKBtn()->click();  // a package is chosen instead, and the dialog still stays
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.edtPathOfCurrentUseFolder()->text(), package_.path());
    // Both OK clicks opened the chooser, the cancelled one and the answered one. The restart
    // message is absent because neither click completed the dialog.
    EXPECT_EQ(person_.Texts().count("Please select a path to store:"), 2);
    EXPECT_FALSE(person_.Texts().contains(kRestart));
    EXPECT_EQ(Stored().sPathOfOpenDataBase, package_.path());
}

TEST_F(OptionDialogTest, AnImportModeHoldsAtOnceButReachesTheFileOnlyThroughOk) {
    {
        // The inner scope destroys the cancelled dialog before the second one is built, so the
        // second can only learn the mode from Options().
        TfrmOption dialog(program_.path(), person_, nullptr, Runner());
        dialog.show();
        dialog.radImportToSelect()->click();
        // The click changes the shared options at once, and Cancel does not take that back: memory
        // holds 1 while the file still holds 0.
        EXPECT_EQ(Options().IMPORT_MODE, 1);
        dialog.CancelBtn()->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(Options().IMPORT_MODE, 1);
    EXPECT_EQ(Stored().IMPORT_MODE, 0);
    TfrmOption dialog(program_.path(), person_, nullptr, Runner());
    dialog.show();
    EXPECT_TRUE(dialog.radImportToSelect()->isChecked());
    dialog.radImportToRoot()->click();
    dialog.OKBtn()->click();
    EXPECT_EQ(Stored().IMPORT_MODE, 0);
    EXPECT_EQ(Options().IMPORT_MODE, 0);
}

TEST_F(OptionDialogTest, BrowseReplacesThePathWithAChosenPackage) {
    TfrmOption dialog(program_.path(), person_, nullptr, Runner());
    dialog.show();
    dialog.edtPathOfCurrentUseFolder()->setText(QStringLiteral("/elsewhere"));
    dialog.btnBrowse()->click();  // cancelled
    EXPECT_EQ(dialog.edtPathOfCurrentUseFolder()->text(), "/elsewhere");
    // Choosing the Tavlo subfolder is accepted and shortened to the package folder that contains
    // it.
    person_.AnswerFolder(package_.path() + "/Tavlo");
    dialog.btnBrowse()->click();
    EXPECT_EQ(dialog.edtPathOfCurrentUseFolder()->text(), package_.path());
    // The text is back to the path it started with, yet the dialog still counts as changed,
    // because the field was edited in between.
    EXPECT_TRUE(dialog.PathChanged());
}

class OptionListTest : public OptionDialogTest {
  protected:
    void SetUp() override {
        // This override replaces the base version, so the base must be called explicitly to write
        // the package and the options file.
        OptionDialogTest::SetUp();
        const QString database = ScratchDatabase();
        ASSERT_FALSE(database.isEmpty());
        // The three folders cover a normal path, one with blanks around it and an empty one. They
        // are stored out of order, so row numbers in the tests refer to the sorted list.
        for (const char* folder : {"/b", "  /a  ", ""}) {
            TQvQuery query;
            ASSERT_TRUE(OpenQuery(query,
                                  "insert into DataFolderPath (OpenDataFolderPath, Remark) "
                                  "values (?1, 'r')",
                                  database));
            query.BindText(1, QString::fromLatin1(folder));
            ASSERT_TRUE(query.Execute());
        }
    }
    // Picks a row of the list (in the order shown) and presses OK, or closes it.
    void Pick(int row, bool ok) {
        // Nothing is picked yet: the steps run when the button opens the list, so Pick must come
        // before that click. The row and the flag are captured by value because Pick has returned
        // by then.
        listSteps = [row, ok](TfrmListOfDataFolderPath& list) {
            EXPECT_EQ(list.windowTitle(), "Data package path");
            list.Grid()->selectRow(row);
            if (ok)
                list.btnOk()->click();
            else
                list.reject();
        };
    }
};

TEST_F(OptionListTest, TheListHandsBackTheFolderOfItsCurrentRow) {
    TfrmOption dialog(program_.path(), person_, nullptr, Runner());
    dialog.show();
    Pick(1, true);  // rows: "", "  /a  ", "/b"
    // Row 1 holds the path with blanks on both sides, and the field receives it trimmed.
    dialog.spdBtnDownBrowse()->click();
    EXPECT_EQ(dialog.edtPathOfCurrentUseFolder()->text(), "/a");
    // Row 2 is "/b", so an unchanged "/a" shows that a closed list hands nothing back.
    Pick(2, false);
    dialog.spdBtnDownBrowse()->click();
    EXPECT_EQ(dialog.edtPathOfCurrentUseFolder()->text(), "/a");
    Pick(0, true);  // an empty folder keeps the text
    dialog.spdBtnDownBrowse()->click();
    EXPECT_EQ(dialog.edtPathOfCurrentUseFolder()->text(), "/a");
}

}  // namespace
}  // namespace tavlo
