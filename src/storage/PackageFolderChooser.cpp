/*
 * Hands back the path the package check returns, not the one picked, so choosing /a/Tavlo, a
 * complete data folder, yields /a.
 */
#include "storage/PackageFolderChooser.h"

#include "storage/PackagePath.h"

namespace tavlo {

QString ChoosePackageFolder(PersonInterface& person, const QString& title,
                            const QString& startFolder) {
    for (;;) {
        const QString chosen = person.ChooseFolder(title, startFolder);
        // Cancelling has to leave here, before an empty path reaches the check.
        if (chosen.isEmpty()) return {};
        const Outcome<QString> package = CheckPackagePath(chosen, QString());
        if (package) return *package;
        person.Tell(package.Why().Text(), package.Why().icon);
    }
}

}  // namespace tavlo
