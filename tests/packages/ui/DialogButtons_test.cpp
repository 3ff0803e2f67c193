/*
 * Builds the package dialogs one after another from a table of factories and checks that each has
 * one button row with the expected captions. The table also says whether a dialog should have a
 * Cancel button.
 */
#include <gtest/gtest.h>
#include <QDialogButtonBox>
#include <QPushButton>
#include <functional>
#include <memory>

#include "packages/OpenPackage.h"
#include "packages/ui/DataFolderPathForm.h"
#include "packages/ui/Opendatapackageform.h"
#include "packages/ui/Optionform.h"
#include "packages/ui/Selectsavepathform.h"
#include "packages/ui/SetPasswordDialog.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

// Every dialog's OK and Cancel are the style's standard buttons, in its button row, with
// the captions the program gives them.
TEST(PackageDialogButtons, AreTheStylesStandardButtonsWithTheProgramsCaptions) {
    // The factories capture these two by reference, so both must outlive the table and every
    // dialog made from it.
    OpenPackage package;
    test::ScriptedPerson person;
    const struct {
        const char* dialog;
        std::function<std::unique_ptr<QDialog>()> make;
        bool hasCancel;
    } cases[] = {
        {"open",
         [&] { return std::make_unique<TfrmOpenDataPackage>(QStringList(), QString(), person); },
         true},
        {"save", [&] { return std::make_unique<TfrmSelectSavePath>(QString(), person); }, true},
        {"options", [&] { return std::make_unique<TfrmOption>(QString(), person); }, true},
        {"data folders", [&] { return std::make_unique<TfrmListOfDataFolderPath>(person); }, false},
        {"password", [&] { return std::make_unique<TfrmSetDataBasePassword>(package, person); },
         true},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<QDialog> dialog = c.make();
        const QList<QDialogButtonBox*> rows = dialog->findChildren<QDialogButtonBox*>();
        // An ASSERT ends the whole test, so later table entries go unchecked; the dialog name in
        // the message tells which one stopped it.
        ASSERT_EQ(rows.size(), 1) << c.dialog;
        QPushButton* ok = rows[0]->button(QDialogButtonBox::Ok);
        ASSERT_NE(ok, nullptr) << c.dialog;
        EXPECT_EQ(ok->text(), "OK") << c.dialog;
        QPushButton* cancel = rows[0]->button(QDialogButtonBox::Cancel);
        // QDialogButtonBox::button returns null for a button the row lacks, so this fails both for
        // a missing Cancel and for an unexpected one.
        EXPECT_EQ(cancel != nullptr, c.hasCancel) << c.dialog;
        if (cancel) {
            EXPECT_EQ(cancel->text(), "Cancel") << c.dialog;
        }
    }
}

}  // namespace
}  // namespace tavlo
