/*
 * Builds the program's icon from an SVG under the program folder, checking the disk on every call.
 */
#include "shell/Product.h"

#include <QFileInfo>

#include "common/FolderPath.h"
#include "common/ProgramFolder.h"

namespace tavlo {

QIcon ProgramIcon() {
    const QString file =
        JoinPath(JoinPath(ProgramFolder(), QStringLiteral("ico")), QStringLiteral("tavlo.svg"));
    return QFileInfo(file).isFile() ? QIcon(file) : QIcon();
}

}  // namespace tavlo
