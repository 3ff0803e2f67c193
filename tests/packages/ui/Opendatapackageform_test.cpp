/*
 * Checks the dialog that asks for a package folder to open: its texts and choices, the validation
 * behind OK, the Browse button and Cancel. The dialogs are shown without a nested event loop, or
 * not shown at all, and the tests reach their controls by object name through FindPart. Messages
 * and folder choosers go to a scripted person, which supplies prepared answers and records what
 * was asked.
 */
#include "packages/ui/Opendatapackageform.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "packages/Historyopenmanager.h"
#include "packages/PackageDialogRules.h"
#include "packages/PackageTestSupport.h"
#include "support/FindPart.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

using test::FindPart;
using test::PackageScene;
using test::ScriptedPerson;

QStringList Labels(const QWidget& dialog) {
    QStringList texts;
    // findChildren searches nested widgets too, so a label is found wherever the layout puts it.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
    return texts;
}

QStringList Items(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
    return items;
}

class OpenDialogTest : public ::testing::Test {
  protected:
    PackageScene scene;
    ScriptedPerson person;
};

TEST_F(OpenDialogTest, ShowsItsTextsAndTheChoicesWithAnEmptyBox) {
    TfrmOpenDataPackage dialog({"/data/a", "/data/much/longer/folder"}, QString(), person);
    EXPECT_EQ(dialog.windowTitle(), "Open");
    EXPECT_TRUE(Labels(dialog).contains("Please input data package path,and Tavlo will open it."));
    EXPECT_TRUE(Labels(dialog).contains("Open:"));
    auto* box = FindPart<QComboBox>(dialog, "cmbboxOpenPath");
    EXPECT_TRUE(box->isEditable());
    EXPECT_EQ(box->currentText(), QString());
    EXPECT_EQ(Items(*box), (QStringList{"/data/a", "/data/much/longer/folder"}));
    // The popup must be wide enough for the longest choice plus 30 pixels, whatever the width of
    // the box itself.
    EXPECT_GE(box->view()->minimumWidth(),
              box->fontMetrics().horizontalAdvance("/data/much/longer/folder") + 30);
    auto* tick = FindPart<QCheckBox>(dialog, "chkSetDefultOpened");
    EXPECT_EQ(tick->text(), "Setting default Startup.");
    EXPECT_FALSE(tick->isChecked());
    EXPECT_EQ(tick->toolTip(),
              "Hint:Setup this default path via [File]->[Options]>[Startup Program]>[default "
              "loaded data-package].");
    EXPECT_TRUE(FindPart<QPushButton>(dialog, "btnOK")->isDefault());
    EXPECT_EQ(FindPart<QPushButton>(dialog, "btnCancel")->text(), "Cancel");
    EXPECT_EQ(FindPart<QPushButton>(dialog, "btnBrowse")->text(), "&Browse...");

    box->setEditText("/typed/path");
    // The tooltip follows the edited text, so a path longer than the box can still be read in
    // full.
    EXPECT_EQ(box->toolTip(), "/typed/path");
}

TEST_F(OpenDialogTest, NeverListsTheOpenPackage) {
    THistoryOpenManager recent(THistoryOpenManager::kLimit, DefaultReopenFilePath());
    ASSERT_TRUE(recent.AddPath("/data/other"));
    ASSERT_TRUE(recent.AddPath("/data/open"));
    // The open package is given in another letter case than the recent entry "/data/open", and the
    // entry must still be left out.
    TfrmOpenDataPackage dialog(OpenChoices(recent.Entries(), "/Data/Open"), "/Data/Open", person);
    EXPECT_EQ(Items(*FindPart<QComboBox>(dialog, "cmbboxOpenPath")), QStringList{"/data/other"});
}

TEST_F(OpenDialogTest, OkStaysUntilTheTextNamesAPackage) {
    const QString package = scene.Package("pkg", {"Root"});
    const QString plain = scene.Folder("plain");
    TfrmOpenDataPackage dialog({}, QString(), person);
    dialog.show();
    auto* box = FindPart<QComboBox>(dialog, "cmbboxOpenPath");

    // This folder exists but has no Tavlo subfolder, so the refusal is about its content and not
    // about a missing folder.
    box->setEditText(plain);
    FindPart<QPushButton>(dialog, "btnOK")->click();
    EXPECT_TRUE(dialog.isVisible());
    // Rejected is also the result a dialog starts with, so it is the visibility check above that
    // shows the dialog has not been closed.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(person.Texts(), QStringList{"There is integrated data information in folder [" +
                                          plain + "]!\n" + plain + " has no Tavlo subfolder"});

    // Naming the Tavlo subfolder, even with a trailing slash, counts as naming the package:
    // PackageFolder gives back the parent folder.
    box->setEditText(package + "/Tavlo/");
    FindPart<QCheckBox>(dialog, "chkSetDefultOpened")->setChecked(true);
    FindPart<QPushButton>(dialog, "btnOK")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.PackageFolder(), package);
    EXPECT_TRUE(dialog.SetAsDefault());
}

TEST_F(OpenDialogTest, BrowseAsksAgainUntilAPackageIsChosen) {
    const QString package = scene.Package("pkg", {"Root"});
    const QString plain = scene.Folder("plain");
    TfrmOpenDataPackage dialog({}, package, person);
    // The answers are used in order. The plain folder is refused with a message and the chooser
    // comes up again, which then gets the package.
    person.AnswerFolder(plain);
    person.AnswerFolder(package);
    FindPart<QPushButton>(dialog, "btnBrowse")->click();
    const QString title = "Please select path of  opened files package:";
    // One click therefore yields three headlines: chooser, refusal, chooser.
    EXPECT_EQ(person.Headlines(),
              (QStringList{title, "There is integrated data information in folder [" + plain + "]!",
                           title}));
    EXPECT_EQ(FindPart<QComboBox>(dialog, "cmbboxOpenPath")->currentText(), package);
    // The chooser opens at the package that is open.
    EXPECT_EQ(person.FolderStarts(), (QStringList{package, package}));

    // Both prepared answers are used up, so this chooser returns without a folder.
    FindPart<QPushButton>(dialog, "btnBrowse")->click();  // cancelled: the text stays
    EXPECT_EQ(FindPart<QComboBox>(dialog, "cmbboxOpenPath")->currentText(), package);
}

TEST_F(OpenDialogTest, CancelCloses) {
    TfrmOpenDataPackage dialog({}, QString(), person);
    // Without this the visibility check below would pass even if Cancel did nothing.
    dialog.show();
    FindPart<QPushButton>(dialog, "btnCancel")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace tavlo
