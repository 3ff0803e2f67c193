/*
 * Builds the fallback picture from the Qt resource :/icons/, the name and .svg.
 */
#include "shell/ui/CommandIcon.h"

namespace tavlo {

QIcon CommandIcon(const QString& themeName) {
    return QIcon::fromTheme(themeName,
                            QIcon(QStringLiteral(":/icons/") + themeName + QStringLiteral(".svg")));
}

}  // namespace tavlo
