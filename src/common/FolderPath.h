#pragma once

#include <QString>

#include "common/Outcome.h"

namespace tavlo {

// The path without one trailing "/" (or "\" from a Windows path); a root stays "/".
QString RemoveTrailingSeparator(const QString& path);
// folder + "/" + name, without doubling the separator after a root.
QString JoinPath(const QString& folder, const QString& name);

// The folder as the file system sees it, for comparing folders however they were typed:
// absolute, without "." and "..", doubled or trailing separators (a root stays "/"), and
// with symbolic links resolved. A part that does not exist yet is appended to its longest
// existing parent as written. Empty for an empty text.
QString CanonicalFolder(const QString& folder);
// Whether the two texts name one folder: the same canonical form, or the same object of
// the file system (a bind mount, a second mount of one file system).
bool SameFolder(const QString& a, const QString& b);

// Makes the folder with every missing parent. The cause of a failure says why: the file
// that stands in the way, or the system's error.
Done MakeFolderWithParents(const QString& folder);

}  // namespace tavlo
