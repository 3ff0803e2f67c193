#pragma once

#include <QString>

#include "navigation/ShellOpen.h"
#include "shell/UrlOpener.h"

namespace tavlo {

// Opens addresses with the desktop's opener program (xdg-open) and waits for it in the
// background: when it ends in failure, what it printed on its standard error (else its
// status) becomes the reason told. Without that program, the fallback opens the address
// and only its answer tells whether that worked.
UrlLauncher DesktopLauncher(const QString& program = QStringLiteral("xdg-open"),
                            UrlOpener fallback = DesktopUrlOpener());

}  // namespace tavlo
