#pragma once

#include <QString>
#include <QtGlobal>

#include "common/AtomicFile.h"
#include "common/Outcome.h"

namespace tavlo {

class PersonInterface;

// The two settings kept between runs, in the INI file named after the executable
// (section "SYSTEM").
class TQvOptions {
  public:
    // The data package opened at start-up; empty means the program folder.
    QString sPathOfOpenDataBase;
    // The import mode of the options dialog (0 to the root, 1 under the selected node).
    quint8 IMPORT_MODE = 0;
    // Set by the options dialog when a setting takes effect only at the next start.
    bool changed = false;

    // Reads both settings; a missing, unreadable or incomplete file gives the defaults.
    void Read(const QString& iniPath);
    // Writes both settings, keeping everything else in the file. On failure the old file
    // stays.
    Done Write(const QString& iniPath, const FileFaults& faults = {}) const;
};

// The one options record of the program.
TQvOptions& Options();

// The INI file beside the executable: its name with the extension replaced by ".INI",
// in the folder where the program writes its own files.
QString DefaultOptionsFilePath();

// Whether the path is the program folder (blanks around either text and letter case do
// not count).
bool IsProgramFolder(const QString& path);

// At start-up: reads the options and returns the package folder to open: the configured
// default package when it holds one; otherwise the program folder, after asking the
// person whether it should become the default (and telling why when that cannot be
// written).
QString StartupPackageFolder(TQvOptions& options, const QString& iniPath, PersonInterface& person,
                             const FileFaults& faults = {});

}  // namespace tavlo
