#pragma once

#include <QString>
#include <functional>

namespace tavlo {

// Program-wide folders: the program folder (the executable's, itself the default
// package) and the folder of the data package that is open.

// The folder of the executable, without a trailing separator. Defaults to the
// application's folder once a QCoreApplication exists.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// Where the program writes its own files (options, recent packages, scratch database):
// the program folder when it can be written, else the per-user data folder, which a
// system-wide install needs.
QString WritableProgramFolder();

// The folder of the open data package. Starts as the program folder; empty after New.
QString CurrentPackagePath();
// Stores the folder (one trailing separator removed) and tells the listener, which the
// main window uses to refresh its caption and status line.
void SetCurrentPackagePath(const QString& folder);
using PackagePathListener = std::function<void(const QString& folder)>;
void SetPackagePathListener(PackagePathListener listener);

// The path without one trailing "/" (or "\" from a Windows path); a root stays "/".
QString RemoveTrailingSeparator(const QString& path);
// folder + "/" + name, without doubling the separator after a root.
QString JoinPath(const QString& folder, const QString& name);

}  // namespace tavlo
