/*
 * Asks for a package folder and passes an accepted one on to be opened. ShowOpenDialog is the way
 * in: it offers the recent folders, runs the dialog modally and, after an accepted OK, gives the
 * folder and the startup tick to OpenChosenPackage. Inside the dialog, Browse merely fills the
 * path box, while OK checks the text and keeps the dialog open when it is refused.
 */
#include "packages/ui/Opendatapackageform.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Notice.h"
#include "packages/Historyopenmanager.h"
#include "packages/PackageDialogRules.h"
#include "packages/ui/PackageDialogParts.h"
#include "storage/PackageFolderChooser.h"
#include "storage/PackagePath.h"

namespace tavlo {

namespace {

// Room beside the longest folder for the scroll bar and margins.
constexpr int kDropDownSpare = 30;

// Gives the width in pixels of the widest text in the font of metrics, or 0 for an empty list.
int LongestWidth(const QFontMetrics& metrics, const QStringList& texts) {
    int widest = 0;
    for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest;
}

}  // namespace

TfrmOpenDataPackage::TfrmOpenDataPackage(const QStringList& choices, const QString& openFolder,
                                         PersonInterface& person, QWidget* parent)
    : QDialog(parent),
      cmbboxOpenPath_(new QComboBox(this)),
      chkSetDefultOpened_(NewDefaultStartupBox(this)),
      openFolder_(openFolder),
      person_(person) {
    setObjectName(QStringLiteral("frmOpenDataPackage"));
    setWindowTitle(QStringLiteral("Open"));

    cmbboxOpenPath_->setObjectName(QStringLiteral("cmbboxOpenPath"));
    cmbboxOpenPath_->setEditable(true);
    cmbboxOpenPath_->addItems(choices);
    // Adding items to an empty combo box makes the first one current, so the index and the text
    // are cleared to let the dialog start with an empty box.
    cmbboxOpenPath_->setCurrentIndex(-1);
    cmbboxOpenPath_->setEditText(QString());
    cmbboxOpenPath_->setMinimumContentsLength(40);
    // The drop-down gets a minimum width of its own and can be wider than the box: a longest
    // folder of 400 pixels makes it at least 430.
    cmbboxOpenPath_->view()->setMinimumWidth(LongestWidth(cmbboxOpenPath_->fontMetrics(), choices) +
                                             kDropDownSpare);
    // Long folders do not fit the box: its hint always shows the whole text.
    connect(cmbboxOpenPath_, &QComboBox::editTextChanged, cmbboxOpenPath_, &QWidget::setToolTip);

    const PackageDialogButtons buttons = NewPackageDialogButtons(this);
    connect(buttons.ok, &QPushButton::clicked, this, &TfrmOpenDataPackage::OkClicked);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons.browse, &QPushButton::clicked, this, &TfrmOpenDataPackage::BrowseClicked);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(QStringLiteral("Open:"), this));
    pathRow->addWidget(cmbboxOpenPath_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Please input data package path,and Tavlo will open it."), this));
    layout->addLayout(pathRow);
    layout->addWidget(chkSetDefultOpened_);
    layout->addWidget(buttons.row);
}

bool TfrmOpenDataPackage::SetAsDefault() const {
    return chkSetDefultOpened_->isChecked();
}

void TfrmOpenDataPackage::BrowseClicked() {
    const QString folder = ChoosePackageFolder(
        person_, QStringLiteral("Please select path of  opened files package:"), openFolder_);
    // An empty result leaves the typed text as it was. A chosen folder goes in as edit text, which
    // also updates the hint through editTextChanged, and is not checked until OK.
    if (!folder.isEmpty()) cmbboxOpenPath_->setEditText(folder);
}

void TfrmOpenDataPackage::OkClicked() {
    const Outcome<QString> checked = CheckPackagePath(cmbboxOpenPath_->currentText(), openFolder_);
    // The folder kept is the one the check returned, not the raw text. A refusal empties it, so no
    // folder from an earlier check is left behind.
    packageFolder_ = checked ? *checked : QString();
    if (!checked) {
        // Returning without accept keeps exec running and the typed text in place; the focus goes
        // back to the box for another try.
        TellWhy(person_, checked.Why());
        cmbboxOpenPath_->setFocus();
        return;
    }
    accept();
}

void ShowOpenDialog(QWidget* parent, const THistoryOpenManager& recent, const QString& openFolder,
                    PersonInterface& person,
                    const std::function<void(const QString&)>& openPackage) {
    TfrmOpenDataPackage dialog(OpenChoices(recent.Entries(), openFolder), openFolder, person,
                               parent);
    // Cancelling ends here, before the startup tick is looked at, so a ticked box has no effect
    // without OK.
    if (dialog.exec() != QDialog::Accepted) return;
    // The dialog is hidden by now but exists until this function returns, so its answers can still
    // be read.
    TellIfFailed(person,
                 OpenChosenPackage(dialog.PackageFolder(), dialog.SetAsDefault(), openPackage));
}

}  // namespace tavlo
