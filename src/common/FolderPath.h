#pragma once

#include <QString>

namespace tavlo {

// The path without one trailing "/" (or "\" from a Windows path); a root stays "/".
QString RemoveTrailingSeparator(const QString& path);
// folder + "/" + name, without doubling the separator after a root.
QString JoinPath(const QString& folder, const QString& name);

// Makes the folder with every missing parent. False when it could not be made; error then
// says why: the file that stands in the way, or the system's error.
bool MakeFolderWithParents(const QString& folder, QString* error);

}  // namespace tavlo
