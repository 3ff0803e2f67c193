#pragma once

#include <QDialog>

#include "common/ui/ElidedTextBox.h"
#include "common/ui/ModalRunner.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavlo {

class PersonInterface;

class OpenPackage;

// The Set Password dialog of a package: old password (only when one is set), new
// password and its confirmation. OK changes the password of Data.mdb and ~Data.mdb
// together and closes only when that worked.
class TfrmSetDataBasePassword : public QDialog {
    Q_OBJECT

  public:
    // The person is told why an empty old password is refused.
    TfrmSetDataBasePassword(OpenPackage& package, PersonInterface& person,
                            QWidget* parent = nullptr);

    bool OldPasswordShown() const { return oldRowShown_; }
    QLineEdit* edtOldPassword() const { return edtOldPassword_; }
    QLineEdit* edtNewPassword() const { return edtNewPassword_; }
    QLineEdit* edtConfirmPassword() const { return edtConfirmPassword_; }
    QLineEdit* labPrompt() const { return labPrompt_; }
    QPushButton* btnOK() const { return btnOK_; }

  private:
    void btnOKClick();
    bool RefuseEmptyOldPassword() const;

    OpenPackage& package_;
    PersonInterface& person_;
    QLabel* labOldPassword_;
    QLineEdit* edtOldPassword_;
    QLineEdit* edtNewPassword_;
    QLineEdit* edtConfirmPassword_;
    TElidedTextBox* labPrompt_;
    QPushButton* btnOK_ = nullptr;
    bool oldRowShown_ = true;
};

// The Set Password command: shows the dialog modally and frees it. Success gives the
// package its new password.
void SetDataBasePassword(OpenPackage& package, PersonInterface& person, QWidget* parent,
                         const ModalRunner& run = ExecModal);

}  // namespace tavlo
