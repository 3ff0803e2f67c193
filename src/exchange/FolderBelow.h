#pragma once

#include <sys/types.h>

#include <QString>
#include <QStringList>

#include "common/Outcome.h"

namespace tavlo {

// Folders below a base folder reached as the base's own: from the base one part at a
// time, never through a symbolic link, so that no link planted on the way, nor one a copy
// recreated there, leads elsewhere. The base itself is taken as it is spelled.

// The parts of path below base, both absolute and cleaned; false when path is not base
// or below it.
bool PartsBelow(const QString& base, const QString& path, QStringList& parts);

// Opens base/parts as a folder, giving its descriptor, which the caller closes; the cause
// when a part is a symbolic link, is no folder or cannot be opened. With make, missing
// parts are made (the last with lastMode, the others with every right the umask allows)
// and listed in made.
Outcome<int> OpenFolderBelow(const QString& base, const QStringList& parts, bool make,
                             mode_t lastMode, QStringList* made);

}  // namespace tavlo
