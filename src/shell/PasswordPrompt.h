#pragma once

#include <QString>
#include <functional>
#include <optional>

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
PasswordAsker DialogPasswordAsker(QWidget* parent, ModalRunner run = ExecModal);

// Start-up's log-on to the package in folder, with the path row shown so that the person
// may log on to another package instead: the answer names the folder to open then.
LogOnAnswer LogOnAtStartup(const QString& folder, PersonInterface& person,
                           const LoginSettings& settings = {});

// Before the hidden main window is shown again: true at once when the open package has
// no password, else only when the person enters it ("You have entered an invalid
// password!" when wrong). Never asks twice at a time: while a password is being asked
// for, or a log-on dialog is open, the answer is false.
bool VerifyPackagePassword(const OpenPackage& package, const PasswordAsker& ask);

}  // namespace tavlo
