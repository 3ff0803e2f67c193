#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include "common/Outcome.h"

namespace tavlo {

// Where a copy lands is built from link paths and node names of another package or of
// the tree, which anyone may have written. A destination is used only when it lies
// inside its base folder: no ".." or empty part, and no existing part of it a symbolic
// link or anything else that leads out of the base.

// Checks destinations under one base. The folders on the way are looked at once for all
// the destinations it checks, so keep one only while nothing is written under the base.
class DestinationChecker {
  public:
    explicit DestinationChecker(const QString& base);

    // base + "/" + the parts, or the refusal with its reason as the cause when a part is
    // empty, "." or "..", holds a separator, or the result would leave the base.
    // replacesLink: the destination is a link put in place by a rename, so a link already
    // standing there is replaced, not followed, and only the folders above it are judged.
    Outcome<QString> Inside(const QStringList& parts, bool replacesLink = false);

  private:
    QString RealExistingPart(const QString& path);

    QString base_;
    QString cleanBase_;
    QString realBase_;
    QHash<QString, QString> real_;  // what RealExistingPart found for each path
    QSet<QString> missing_;         // paths found not to exist
};

// The parts of a path, split at "/" and "\", for a destination that mirrors it.
QStringList PathParts(const QString& path);

}  // namespace tavlo
