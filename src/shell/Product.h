#pragma once

#include <QIcon>

#include "common/Product.h"

namespace tavlo {

// The program's own picture from the "ico" folder of the program folder, for the window,
// the notification area and the about box; an empty icon when the file is missing.
QIcon ProgramIcon();

}  // namespace tavlo
