#pragma once

#include <QString>
#include <vector>

#include "common/Outcome.h"
#include "common/PersonInterface.h"

namespace tavlo {

// A message a piece of work returns instead of showing it, so that the program that
// asked for the work (the window, tavlo-cli, a test) decides how it is told.
struct Notice {
    PersonInterface::Icon icon;
    QString text;
};
using Notices = std::vector<Notice>;

// Tells each notice in turn to the person.
void TellAll(PersonInterface& person, const Notices& notices);
// Tells why the work failed: its message with the cause under it.
void TellWhy(PersonInterface& person, const Failure& failure);
// Tells the person why the work failed; nothing when it succeeded.
void TellIfFailed(PersonInterface& person, const Done& outcome);
// Tells the notices of a success, or the failure; whether it succeeded.
bool TellResult(PersonInterface& person, const Outcome<Notices>& result);

}  // namespace tavlo
