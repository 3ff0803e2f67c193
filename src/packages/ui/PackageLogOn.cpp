#include "packages/ui/PackageLogOn.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "common/PersonInterface.h"
#include "storage/Database.h"
#include "storage/PackageFolderChooser.h"
#include "storage/PasswordText.h"

namespace tavlo {

namespace {

QString LoggingOnLine(const QString& folder) {
    return QStringLiteral("Logging on: ") + folder;
}

}  // namespace

TLoginDataBase::TLoginDataBase(const QString& packageFolder, bool hidePathRow,
                               PersonInterface& person, const LoginSettings& settings)
    : path_(packageFolder), person_(person), addRecent_(settings.addRecent) {
    if (OpensWithoutPassword(path_)) return;
    TfrmDataBaseLogin_Login strategy(*this);
    TfrmDataBaseLogin form(strategy, person_, settings.parent);
    if (hidePathRow) form.HidePathRow();
    // Closing the dialog any other way than by a password that opened the package is
    // giving up.
    status_ = kLoginGivenUp;
    settings.run(form);
}

TLoginDataBase::~TLoginDataBase() {
    WipePassword(password_);
}

void TfrmDataBaseLogin_Login::OnCreate() {
    if (IsDataAccessAvailable())
        Form().labPrompt()->hide();
    else
        Form().labPrompt()->setText(QStringLiteral("The database engine (SQLite) cannot be used."));
}

void TfrmDataBaseLogin_Login::OnCancel() {
    login_.status_ = kLoginGivenUp;
}

void TfrmDataBaseLogin_Login::OnOK() {
    QString password = Form().edtPassword()->text();
    if (Form().PathRowShown()) login_.path_ = Form().edtPath()->text().trimmed();
    const Opened<void> tried = TryPackagePassword(login_.path_, password);
    if (tried) {
        if (login_.addRecent_) login_.addRecent_(login_.path_);
        login_.status_ = kOpenedWithPassword;
        WipePassword(login_.password_);
        // A typed folder may need no password: the text typed must not become its
        // password, or the next save would encrypt the package with it.
        if (!TryPackagePassword(login_.path_, QString())) login_.password_ = password;
        WipePassword(password);
        Form().accept();
        return;
    }
    WipePassword(password);
    Form().edtPassword()->clear();
    login_.person_.Tell(tried.Why().Text(), PersonInterface::Icon::Warning);
}

void TfrmDataBaseLogin_Login::OnActivate() {
    // The edit always holds the folder: "Setting default Startup." stores it either way.
    Form().edtPath()->setText(login_.path_);
    Form().edtPath()->setToolTip(login_.path_);
    if (Form().PathRowShown())
        Form().HideAppearPath();
    else
        Form().ShowAppearPath(LoggingOnLine(login_.path_));
}

void TfrmDataBaseLogin_Login::OnBrowse() {
    const QString chosen = ChoosePackageFolder(
        login_.person_, QStringLiteral("Please select the path of imported file package:"),
        Form().edtPath()->text().trimmed());
    if (!chosen.isEmpty()) Form().edtPath()->setText(chosen);
}

TfrmDataBaseLogin_VerifyPassword::~TfrmDataBaseLogin_VerifyPassword() {
    if (entered_) WipePassword(*entered_);
}

void TfrmDataBaseLogin_VerifyPassword::OnCreate() {
    Form().HidePathRow();
    Form().chkSetDefultOpened()->hide();
    Form().labPrompt()->hide();
}

void TfrmDataBaseLogin_VerifyPassword::OnOK() {
    entered_ = Form().edtPassword()->text();
    Form().accept();
}

void TfrmDataBaseLogin_VerifyPassword::OnActivate() {
    Form().edtPath()->setText(folder_);
    Form().ShowAppearPath(LoggingOnLine(folder_));
}

}  // namespace tavlo
