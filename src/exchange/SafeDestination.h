#pragma once

#include <QString>
#include <QStringList>

namespace tavlo {

// Where a copy lands is built from link paths and node names of another package or of
// the tree, which anyone may have written. A destination is used only when it lies
// inside its base folder: no ".." or empty part, and no existing part of it a symbolic
// link or anything else that leads out of the base.

// base + "/" + the parts, or empty text with the reason in why when a part is empty,
// "." or "..", holds a separator, or the result would leave the base.
QString DestinationInside(const QString& base, const QStringList& parts, QString* why);

// The parts of a path, split at "/" and "\", for a destination that mirrors it.
QStringList PathParts(const QString& path);

}  // namespace tavlo
