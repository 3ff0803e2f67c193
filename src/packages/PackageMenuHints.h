#pragma once

#include <QString>

namespace tavlo {

// "Current opened data package folder path:" followed by the folder: the status hint
// that names the open package.
QString PackagePathHint(const QString& folder);

// The hints of the File menu's Open and Reopen, set each time the menu opens: they name
// the open package's folder.
QString OpenMenuHint(const QString& openFolder);
QString ReopenMenuHint(const QString& openFolder);

}  // namespace tavlo
