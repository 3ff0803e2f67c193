/*
 * Reopens the folder dialog at the same start folder until the path check returns a package
 * folder; cancelling ends the loop with empty text.
 */
#include "storage/PackageFolderChooser.h"

#include "common/PersonInterface.h"
#include "storage/PackagePath.h"

namespace tavlo {

QString ChoosePackageFolder(const QString& title, const QString& startFolder) {
    for (;;) {
        const QString chosen = Person().ChooseFolder(title, startFolder);
        if (chosen.isEmpty()) return {};
        const QString package = CheckPackagePath(chosen, true, QString());
        if (!package.isEmpty()) return package;
    }
}

}  // namespace tavlo
