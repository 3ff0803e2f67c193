#pragma once

#include <QString>

#include "packages/Options.h"

namespace tavlo {

class PersonInterface;

// OK of the options dialog. pathText is the path box's text and comes back without
// surrounding blanks, or replaced by a package chosen instead of a path that holds none.
// pathChanged: the person edited the box since the dialog was shown; a restart is asked
// for when the edit made the default another folder. Stores the default
// folder (the program folder for an empty box) and writes the options file. True when
// the dialog may close; false after a path that holds no package (OK must be pressed
// again) or when the file could not be written (said so; the old file stays). The
// person is told of the restart and of the failure.
bool AcceptOptions(QString& pathText, bool pathChanged, TQvOptions& options, const QString& iniPath,
                   PersonInterface& person, const FileFaults& faults = {});

}  // namespace tavlo
