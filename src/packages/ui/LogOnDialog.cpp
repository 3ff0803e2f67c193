/*
 * Lays out the log-on dialog and hands its events to a strategy object, which decides what they
 * do. The constructor builds the widgets, then introduces itself to the strategy and calls
 * OnCreate; the first showing calls OnActivate, and the buttons lead to OnOK, OnBrowse or, by way
 * of reject, OnCancel. Nothing here calls accept, so ending the dialog after OK is up to the
 * strategy. A count shared by all instances answers IsAnyOpen.
 */
#include "packages/ui/LogOnDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Notice.h"
#include "common/Product.h"
#include "common/ui/DialogButtons.h"
#include "packages/PackageDialogRules.h"
#include "storage/ui/PasswordBox.h"

namespace tavlo {

namespace {

// Counts dialogs from constructor to destructor, so one that exists but is not shown counts as
// open.
int openForms = 0;

}  // namespace

// The strategy and the person are kept as references and must outlive the dialog.
TfrmDataBaseLogin::TfrmDataBaseLogin(TfrmDataBaseLogin_Basic& strategy, PersonInterface& person,
                                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowStaysOnTopHint),
      strategy_(strategy),
      person_(person),
      labPath_(new QLabel(QStringLiteral("Logging on:"), this)),
      edtPath_(new QLineEdit(this)),
      btnBrowse_(new QPushButton(QStringLiteral("Browse..."), this)),
      labPassword_(new QLabel(QStringLiteral("Password:"), this)),
      edtPassword_(new QLineEdit(this)),
      labPrompt_(new QLabel(this)),
      chkSetDefultOpened_(new QCheckBox(QStringLiteral("Setting default Startup."), this)),
      edtAppearPath_(new QLineEdit(this)) {
    ++openForms;
    setWindowTitle(kProductTitle + QStringLiteral(" logging on"));

    edtPath_->setObjectName(QStringLiteral("edtPath"));
    edtPassword_->setObjectName(QStringLiteral("edtPassword"));
    MakePasswordBox(*edtPassword_);
    edtAppearPath_->setObjectName(QStringLiteral("edtAppearPath"));
    edtAppearPath_->setReadOnly(true);
    edtAppearPath_->setFrame(false);
    edtAppearPath_->hide();
    labPrompt_->setWordWrap(true);
    chkSetDefultOpened_->setToolTip(
        QStringLiteral("Hint:Setup this default path via [File]->[Options]>[Startup "
                       "Program]>[default loaded data-package]."));

    auto* rows = new QGridLayout;
    rows->addWidget(labPath_, 0, 0);
    rows->addWidget(edtPath_, 0, 1);
    rows->addWidget(btnBrowse_, 0, 2);
    rows->addWidget(labPassword_, 1, 0);
    rows->addWidget(edtPassword_, 1, 1, 1, 2);
    rows->setColumnMinimumWidth(1, 260);
    auto* buttons = new QDialogButtonBox(this);
    btnOK_ = AddStandardButton(buttons, QDialogButtonBox::Ok, QStringLiteral("OK"),
                               QStringLiteral("btnOK"));
    btnOK_->setDefault(true);
    btnCancel_ = AddStandardButton(buttons, QDialogButtonBox::Cancel, QStringLiteral("Cancel"),
                                   QStringLiteral("btnCancel"));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // hidden rows shrink the dialog
    layout->addWidget(edtAppearPath_);
    layout->addLayout(rows);
    layout->addWidget(labPrompt_);
    layout->addWidget(chkSetDefultOpened_);
    layout->addWidget(buttons);

    connect(btnOK_, &QPushButton::clicked, this, &TfrmDataBaseLogin::btnOKClick);
    connect(btnCancel_, &QPushButton::clicked, this, &TfrmDataBaseLogin::reject);
    connect(btnBrowse_, &QPushButton::clicked, this, [this] { strategy_.OnBrowse(); });

    // These two calls come last and in this order: OnCreate may use Form(), which dereferences the
    // pointer that SetForm stores, and may reach any widget through it.
    strategy_.SetForm(this);
    strategy_.OnCreate();
}

TfrmDataBaseLogin::~TfrmDataBaseLogin() {
    --openForms;
}

bool TfrmDataBaseLogin::IsAnyOpen() {
    return openForms > 0;
}

void TfrmDataBaseLogin::HidePathRow() {
    // isVisible could not stand in for this flag, since it is also false while the dialog itself
    // has not been shown.
    pathRowShown_ = false;
    labPath_->hide();
    edtPath_->hide();
    btnBrowse_->hide();
}

void TfrmDataBaseLogin::ShowAppearPath(const QString& text) {
    edtAppearPath_->setText(text);
    edtAppearPath_->setToolTip(text);
    edtAppearPath_->show();
}

void TfrmDataBaseLogin::HideAppearPath() {
    edtAppearPath_->hide();
}

void TfrmDataBaseLogin::reject() {
    // The strategy is told while the dialog is still open; the base class then closes it with the
    // Rejected result.
    strategy_.OnCancel();
    QDialog::reject();
}

void TfrmDataBaseLogin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Once per showing: a message box closing over the dialog must not reset what the
    // person typed.
    if (activated_) return;
    // Set before OnActivate, so that a show event arriving while it runs does not start it again.
    // Nothing resets the flag: hiding and showing the same dialog later skips OnActivate too.
    activated_ = true;
    strategy_.OnActivate();
    // Coming after OnActivate, this gives the password box the focus even if the strategy had put
    // it elsewhere.
    edtPassword_->setFocus();
}

void TfrmDataBaseLogin::btnOKClick() {
    // The tick and the path are read after OnOK returns, so changes it makes to them count. For
    // the same reason OnOK must not delete the dialog.
    strategy_.OnOK();
    if (chkSetDefultOpened_->isChecked()) RememberAsDefault();
}

void TfrmDataBaseLogin::RememberAsDefault() {
    // The folder is read from edtPath_ even when the path row is hidden, so that box must hold the
    // folder in either layout.
    TellIfFailed(person_, SetDefaultStartupFolder(edtPath_->text().trimmed()));
}

}  // namespace tavlo
