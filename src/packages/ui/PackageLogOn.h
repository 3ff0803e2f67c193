#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "common/ui/ModalRunner.h"
#include "packages/ui/LogOnDialog.h"
#include "storage/PasswordTrial.h"

class QWidget;

namespace tavlo {

// What the log-on dialog needs from the program around it.
struct LoginSettings {
    QWidget* parent = nullptr;
    ModalRunner run = ExecModal;
    // Adds a folder opened with a password to the recently opened packages; may be empty.
    std::function<void(const QString& folder)> addRecent;
};

class TfrmDataBaseLogin_Login;

// One log-on to a package, done when constructed: opens it without asking when it needs
// no password, otherwise shows the log-on dialog until the right password opens it or the
// person gives up. The caller decides what becomes of the folder and password.
class TLoginDataBase {
  public:
    // hidePathRow: the person may not log on to another folder instead. The person is
    // told why a password did not open the package.
    TLoginDataBase(const QString& packageFolder, bool hidePathRow, PersonInterface& person,
                   const LoginSettings& settings = {});
    ~TLoginDataBase();
    TLoginDataBase(const TLoginDataBase&) = delete;
    TLoginDataBase& operator=(const TLoginDataBase&) = delete;

    LoginStatus Status() const { return status_; }
    // The folder logged on to: the one asked for, or the one typed in the dialog.
    const QString& Path() const { return path_; }
    // The password that opened it; empty for kOpenedWithoutAsking.
    const QString& Password() const { return password_; }

  private:
    friend class TfrmDataBaseLogin_Login;

    LoginStatus status_ = kOpenedWithoutAsking;
    QString path_;
    QString password_;
    PersonInterface& person_;
    std::function<void(const QString&)> addRecent_;
};

// Logs on for a TLoginDataBase: tries the password (and a typed folder) on OK.
class TfrmDataBaseLogin_Login : public TfrmDataBaseLogin_Basic {
  public:
    explicit TfrmDataBaseLogin_Login(TLoginDataBase& login) : login_(login) {}

    void OnCreate() override;
    void OnCancel() override;
    void OnOK() override;
    void OnActivate() override;
    void OnBrowse() override;

  private:
    TLoginDataBase& login_;
};

// Asks for the open package's password before the hidden window shows again: no path
// row, check box or prompt. TakeEntered() gives the text given with OK, nothing after
// Cancel; whether it is right is the caller's to judge (VerifyCurrentPassword).
class TfrmDataBaseLogin_VerifyPassword : public TfrmDataBaseLogin_Basic {
  public:
    explicit TfrmDataBaseLogin_VerifyPassword(const QString& packageFolder)
        : folder_(packageFolder) {}
    ~TfrmDataBaseLogin_VerifyPassword() override;

    void OnCreate() override;
    void OnCancel() override {}
    void OnOK() override;
    void OnActivate() override;
    void OnBrowse() override {}

    std::optional<QString> TakeEntered() { return std::exchange(entered_, std::nullopt); }

  private:
    QString folder_;
    std::optional<QString> entered_;
};

}  // namespace tavlo
