#include "packages/PackageFolderText.h"

#include "packages/CurrentPackage.h"

namespace tavlo {

bool SameFolderText(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

bool IsCurrentPackageFolder(const QString& folder) {
    return SameFolderText(folder, CurrentPackagePath());
}

}  // namespace tavlo
