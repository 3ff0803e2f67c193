#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "storage/Databaselogin.h"

class QWidget;

namespace tavlo {

// Asks the person for a package's password; nothing when they cancel. The text says
// which package it is for. Tests pass their own.
using PasswordAsker = std::function<std::optional<QString>(const QString& text)>;

// The password box of the desktop: a modal input dialog that hides what is typed.
PasswordAsker DialogPasswordAsker(QWidget* parent);

// Logs on to a package before it is loaded: opens it without asking when it needs no
// password; otherwise asks until the password opens it ("Database connected error!"
// after each wrong one) or the person gives up. On success the password becomes the
// current one.
LoginStatus LogOnToPackage(const QString& packageFolder, const PasswordAsker& ask);

// Before the hidden main window is shown again: true at once when the open package has
// no password, else only when the person enters it. Never asks twice at a time: while a
// password is being asked for, the answer is false.
bool VerifyCurrentPassword(const PasswordAsker& ask);

}  // namespace tavlo
