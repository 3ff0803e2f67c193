#include "packages/ui/Selectsavepathform.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/FolderPath.h"
#include "common/Notice.h"
#include "common/PersonInterface.h"
#include "packages/PackageDialogRules.h"
#include "packages/ui/PackageDialogParts.h"

namespace tavlo {

TfrmSelectSavePath::TfrmSelectSavePath(const QString& openFolder, PersonInterface& person,
                                       QWidget* parent)
    : QDialog(parent),
      edtOpenPath_(new QLineEdit(this)),
      chkSetDefultOpened_(NewDefaultStartupBox(this)),
      openFolder_(openFolder),
      person_(person) {
    setObjectName(QStringLiteral("frmSelectSavePath"));
    setWindowTitle(QStringLiteral("Save"));
    edtOpenPath_->setObjectName(QStringLiteral("edtOpenPath"));
    edtOpenPath_->setMinimumWidth(edtOpenPath_->fontMetrics().averageCharWidth() * 50);
    chkSetDefultOpened_->setChecked(SaveDefaultStartsTicked());

    const PackageDialogButtons buttons = NewPackageDialogButtons(this);
    connect(buttons.ok, &QPushButton::clicked, this, &TfrmSelectSavePath::OkClicked);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons.browse, &QPushButton::clicked, this, &TfrmSelectSavePath::BrowseClicked);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("please input the path the data package is saved to:"), this));
    layout->addWidget(edtOpenPath_);
    layout->addWidget(chkSetDefultOpened_);
    layout->addWidget(buttons.row);
}

void TfrmSelectSavePath::BrowseClicked() {
    const QString folder =
        person_.ChooseFolder(QStringLiteral("Please select a path to store:"), openFolder_);
    if (!folder.isEmpty()) edtOpenPath_->setText(RemoveTrailingSeparator(folder));
}

void TfrmSelectSavePath::OkClicked() {
    const QString folder = edtOpenPath_->text();
    switch (CheckSavePath(folder, openFolder_, person_)) {
        case SavePathVerdict::SameAsCurrent:
        case SavePathVerdict::Missing:
            edtOpenPath_->setFocus();
            return;
        case SavePathVerdict::ProgramFolder:
            return;
        case SavePathVerdict::Accepted:
            break;
    }
    // The package is saved whether or not it becomes the default.
    if (chkSetDefultOpened_->isChecked()) TellIfFailed(person_, SetDefaultStartupFolder(folder));
    answer_ = {true, folder};
    accept();
}

SavePathAnswer AskSavePathWithDialog(QWidget* parent, const QString& openFolder,
                                     PersonInterface& person) {
    TfrmSelectSavePath dialog(openFolder, person, parent);
    dialog.exec();
    return dialog.Answer();
}

}  // namespace tavlo
