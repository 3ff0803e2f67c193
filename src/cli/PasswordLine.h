#pragma once

#include <QString>

namespace tavlo::cli {

// One line of standard input, a password being given: UTF-8, without its line end (a
// Windows line end too, whose CR no password can hold). The bytes read are wiped.
QString ReadPasswordLine();

}  // namespace tavlo::cli
