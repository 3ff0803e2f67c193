#pragma once

#include <QIcon>
#include <QString>

namespace tavlo {

// The desktop icon theme's icon of that freedesktop name, or the program's own picture of
// the same name where the theme has none. Both read on light and on dark backgrounds.
QIcon CommandIcon(const QString& themeName);

}  // namespace tavlo
