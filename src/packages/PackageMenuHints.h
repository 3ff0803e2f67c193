#pragma once

#include <QString>

namespace tavlo {

// The hints of the File menu's Open and Reopen, set each time the menu opens: they name
// the open package's folder.
QString OpenMenuHint();
QString ReopenMenuHint();

}  // namespace tavlo
