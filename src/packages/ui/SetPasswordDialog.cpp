#include "packages/ui/SetPasswordDialog.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/FolderPath.h"
#include "common/Notice.h"
#include "common/PersonInterface.h"
#include "common/ui/DialogButtons.h"
#include "common/ui/ElidedTextBox.h"
#include "packages/OpenPackage.h"
#include "storage/PackagePath.h"
#include "storage/PasswordChange.h"
#include "storage/PasswordText.h"
#include "storage/ui/PasswordBox.h"

namespace tavlo {

namespace {

QLineEdit* NewPasswordBox(const QString& name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    MakePasswordBox(*edit);
    return edit;
}

}  // namespace

// An empty old password cannot be the one that is set, and must not stand for it: only
// the person who knows the password may change it.
bool TfrmSetDataBasePassword::RefuseEmptyOldPassword() const {
    const QString data = PackageFile(package_.Folder(), QStringLiteral("Data.mdb"));
    if (package_.Folder().isEmpty() || !QFileInfo::exists(data))
        return false;  // nothing on disk to protect yet
    person_.Tell(SettingPasswordError(data) + u'\n' + kWrongOldPassword,
                 PersonInterface::Icon::Error);
    return true;
}

TfrmSetDataBasePassword::TfrmSetDataBasePassword(OpenPackage& package, PersonInterface& person,
                                                 QWidget* parent)
    : QDialog(parent),
      package_(package),
      person_(person),
      labOldPassword_(new QLabel(QStringLiteral("Old Password"), this)),
      edtOldPassword_(NewPasswordBox(QStringLiteral("edtOldPassword"), this)),
      edtNewPassword_(NewPasswordBox(QStringLiteral("edtNewPassword"), this)),
      edtConfirmPassword_(NewPasswordBox(QStringLiteral("edtConfirmPassword"), this)),
      labPrompt_(new TElidedTextBox(Qt::ElideMiddle, QStringLiteral("labPrompt"), this)) {
    setWindowTitle(QStringLiteral("Set password"));

    const QString prompt =
        QStringLiteral("Data path: ") + JoinPath(package_.Folder(), QStringLiteral("Tavlo"));
    labPrompt_->SetFullText(prompt);
    // Wide enough for most folders; a longer one loses its middle, not its end.
    const QFontMetrics metrics = labPrompt_->fontMetrics();
    labPrompt_->setMinimumWidth(
        std::min(metrics.horizontalAdvance(prompt) + 12, metrics.averageCharWidth() * 64));
    QPalette green = labPrompt_->palette();
    // A dark green is lost on a dark background.
    const bool dark = green.color(QPalette::Base).lightness() < 128;
    green.setColor(QPalette::Text, dark ? QColor(0x8f, 0xe0, 0x8f) : QColor(Qt::darkGreen));
    labPrompt_->setPalette(green);

    auto* rows = new QFormLayout;
    rows->addRow(labOldPassword_, edtOldPassword_);
    rows->addRow(QStringLiteral("New Password"), edtNewPassword_);
    rows->addRow(QStringLiteral("Confirm Password"), edtConfirmPassword_);
    auto* buttons = new QDialogButtonBox(this);
    btnOK_ = AddStandardButton(buttons, QDialogButtonBox::Ok, QStringLiteral("OK"),
                               QStringLiteral("btnOK"));
    btnOK_->setDefault(true);
    AddStandardButton(buttons, QDialogButtonBox::Cancel, QStringLiteral("Cancel"),
                      QStringLiteral("btnCancel"));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // a hidden old row shrinks it
    layout->addWidget(labPrompt_);
    layout->addLayout(rows);
    layout->addWidget(buttons);

    if (package_.Password().isEmpty()) {
        oldRowShown_ = false;
        edtOldPassword_->clear();
        labOldPassword_->hide();
        edtOldPassword_->hide();
    }
    connect(btnOK_, &QPushButton::clicked, this, &TfrmSetDataBasePassword::btnOKClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TfrmSetDataBasePassword::btnOKClick() {
    if (const Done verified = VerifyNewPassword(edtNewPassword_->text(),
                                                edtConfirmPassword_->text(), package_.Password());
        !verified) {
        TellWhy(person_, verified.Why());
        edtOldPassword_->clear();
        edtNewPassword_->clear();
        edtConfirmPassword_->clear();
        return;
    }
    QString oldPassword = oldRowShown_ ? edtOldPassword_->text() : QString();
    QString newPassword = edtNewPassword_->text();
    // Left empty in a package never saved, the old password stands for the one it has.
    if (oldPassword.isEmpty()) oldPassword = package_.Password();
    const bool changed =
        !(oldRowShown_ && edtOldPassword_->text().isEmpty() && RefuseEmptyOldPassword()) &&
        TellResult(person_, ChangePasswordIn(package_.Folder(), oldPassword, newPassword, person_));
    if (changed) package_.SetPassword(newPassword);
    WipePassword(oldPassword);
    WipePassword(newPassword);
    if (changed) {
        accept();
        return;
    }
    edtNewPassword_->clear();
    edtConfirmPassword_->clear();
    if (oldRowShown_) {
        edtOldPassword_->clear();
        edtOldPassword_->setFocus();
    } else {
        edtNewPassword_->setFocus();
    }
}

void SetDataBasePassword(OpenPackage& package, PersonInterface& person, QWidget* parent,
                         const ModalRunner& run) {
    TfrmSetDataBasePassword dialog(package, person, parent);
    run(dialog);
}

}  // namespace tavlo
