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
void TellAll(const Notices& notices, PersonInterface& person = Person());
// Tells a failure, its message with the cause under it.
void TellFailure(const Failure& failure, PersonInterface& person = Person());
// Tells the notices of a success, or the failure; whether it succeeded.
bool TellResult(const Outcome<Notices>& result, PersonInterface& person = Person());

}  // namespace tavlo
