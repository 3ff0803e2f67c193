#pragma once

#include <QString>

namespace tavlo {

// The path without one trailing "/" (or "\" from a Windows path); a root stays "/".
QString RemoveTrailingSeparator(const QString& path);
// folder + "/" + name, without doubling the separator after a root.
QString JoinPath(const QString& folder, const QString& name);

}  // namespace tavlo
