/*
 * Builds the checkbox and the button row that package dialogs place in their own layouts. The
 * widgets are created as children of the dialog, so Qt deletes them with it, while connecting the
 * clicks is left to the dialog.
 */
#include "packages/ui/PackageDialogParts.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStyle>

#include "common/ui/DialogButtons.h"

namespace tavlo {

QCheckBox* NewDefaultStartupBox(QWidget* dialog) {
    auto* box = new QCheckBox(QStringLiteral("Setting default Startup."), dialog);
    box->setObjectName(QStringLiteral("chkSetDefultOpened"));
    box->setToolTip(
        QStringLiteral("Hint:Setup this default path via [File]->[Options]>[Startup "
                       "Program]>[default loaded data-package]."));
    return box;
}

PackageDialogButtons NewPackageDialogButtons(QWidget* dialog) {
    auto* row = new QDialogButtonBox(dialog);
    QPushButton* ok =
        AddStandardButton(row, QDialogButtonBox::Ok, QStringLiteral("OK"), QStringLiteral("btnOK"));
    ok->setDefault(true);
    QPushButton* cancel = AddStandardButton(row, QDialogButtonBox::Cancel, QStringLiteral("Cancel"),
                                            QStringLiteral("btnCancel"));
    // With ActionRole the row emits neither accepted nor rejected for Browse, so a click on it
    // does not close the dialog by itself.
    QPushButton* browse =
        row->addButton(QStringLiteral("&Browse..."), QDialogButtonBox::ActionRole);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    browse->setIcon(dialog->style()->standardIcon(QStyle::SP_DirOpenIcon));
    return {row, ok, cancel, browse};
}

}  // namespace tavlo
