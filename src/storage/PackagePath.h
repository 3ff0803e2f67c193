#pragma once

#include <QString>

#include "common/Outcome.h"

namespace tavlo {

// Names inside a package are matched without regard to case, also on file systems
// that care: these give the real path of the file or folder called name in folder
// (exact spelling first), or empty text when there is none.
QString FindFileNoCase(const QString& folder, const QString& name);
QString FindFolderNoCase(const QString& folder, const QString& name);

// The package data folder of a package folder: its "Tavlo" subfolder in whatever case
// it exists, else packageFolder/Tavlo.
QString PackageDataFolder(const QString& packageFolder);
// A file of the package data folder in whatever case it exists, else under its own name;
// so rewriting a package made elsewhere replaces its files instead of adding twins.
QString PackageFile(const QString& packageFolder, const QString& name);

// The data package path check: the package folder that path names (the folder itself
// or its "Tavlo" subfolder), or empty text when it names none. A relative path is taken
// inside relativeTo (the open package's folder where one is open), or the working folder
// when that is empty. A failure is "There is integrated data information in folder
// [...]!" with what is really missing under it.
Outcome<QString> CheckPackagePath(const QString& path, const QString& relativeTo);

// Whether the package folder holds anything of a package, complete or not: one of its
// files, a backup, or a save not yet finished. A folder without any is no damaged
// package but none at all.
bool HoldsAnyPackageFile(const QString& packageFolder);

}  // namespace tavlo
