#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "common/Outcome.h"
#include "common/ui/ModalRunner.h"
#include "packages/PackageHost.h"
#include "packages/ui/PackageLogOn.h"
#include "storage/PasswordTrial.h"

class QWidget;

namespace tavlo {

class OpenPackage;

// Asks the person for the password of the package in the folder; nothing when they
// cancel. Tests pass their own.
using PasswordAsker = std::function<std::optional<QString>(const QString& packageFolder)>;

// The log-on dialog in its verification form ("Logging on: <folder>" and the password box).
PasswordAsker DialogPasswordAsker(QWidget* parent, PersonInterface& person,
                                  ModalRunner run = ExecModal);

// Start-up's log-on to the package in folder, with the path row shown so that the person
// may log on to another package instead: the answer names the folder to open then.
LogOnAnswer LogOnAtStartup(const QString& folder, PersonInterface& person,
                           const LoginSettings& settings = {});

// Before the hidden main window is shown again, the person proves they may see it: the
// window keeps one check, which never asks twice at a time.
class PackagePasswordCheck {
  public:
    explicit PackagePasswordCheck(PasswordAsker ask) : ask_(std::move(ask)) {}
    void SetAsker(PasswordAsker ask) { ask_ = std::move(ask); }

    // True at once when the open package has no password, else only when the person
    // enters it; a wrong one fails with "You have entered an invalid password!". False
    // when the person cancels, and while this check asks or a log-on dialog is open.
    Outcome<bool> Verify(const OpenPackage& package);

  private:
    PasswordAsker ask_;
    bool asking_ = false;
};

}  // namespace tavlo
