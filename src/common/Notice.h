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

// Tells each notice in turn through the person interface.
void TellAll(const Notices& notices);
// Tells a failure, its message with the cause under it, through the person interface.
void TellFailure(const Failure& failure);

}  // namespace tavlo
