#include "storage/PackageFolderChooser.h"

#include <QDir>

#include "common/PersonInterface.h"
#include "storage/PackagePath.h"

namespace tavlo {

QString ChoosePackageFolder(const QString& title) {
    for (;;) {
        // The file system's root stands in for "My computer".
        const QString chosen = Person().ChooseFolder(title, QDir::rootPath());
        if (chosen.isEmpty()) return {};
        const QString package = CheckPackagePath(chosen, true, QString());
        if (!package.isEmpty()) return package;
    }
}

}  // namespace tavlo
