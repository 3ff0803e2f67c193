#pragma once

#include <QString>

namespace tavlo {

// The folder of the executable, without a trailing separator: the default data package
// and the home of the program's own files. Defaults to the application's folder once a
// QCoreApplication exists.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// Where the program writes its own files (options, recent packages, scratch database):
// the program folder when it can be written, else the per-user data folder, which a
// system-wide install needs.
QString WritableProgramFolder();

}  // namespace tavlo
