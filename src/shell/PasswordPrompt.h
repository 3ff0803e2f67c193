#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "storage/Databaselogin.h"
#include "storage/ui/Logindatabase.h"
#include "storage/ui/ModalRunner.h"

class QWidget;

namespace tavlo {

// Asks the person for the open package's password; nothing when they cancel. The text
// says which package it is for. Tests pass their own.
using PasswordAsker = std::function<std::optional<QString>(const QString& text)>;

// The log-on dialog in its verification form ("Logging on: <folder>" and the password box).
PasswordAsker DialogPasswordAsker(QWidget* parent, ModalRunner run = ExecModal);

// Start-up's log-on to the current data package, with the path row shown so that the
// person may log on to another package instead. When a password opened it, the folder
// and the password of the dialog become the current ones.
LoginStatus LogOnAtStartup(const LoginSettings& settings = {});

// Before the hidden main window is shown again: true at once when the open package has
// no password, else only when the person enters it ("You have entered an invalid
// password!" when wrong). Never asks twice at a time: while a password is being asked
// for, or a log-on dialog is open, the answer is false.
bool VerifyCurrentPassword(const PasswordAsker& ask);

}  // namespace tavlo
