#pragma once

#include <QString>
#include <optional>

namespace tavlo {

// The password to open a database file with: the package's own databases (Data.mdb and
// its backup ~Data.mdb, names ignoring case, also with a suffix after ".mdb" as staged
// and temporary copies have) take the given one; every other database has none.
QString ResolvePassword(const QString& path, const std::optional<QString>& password);

// Overwrites a password's characters in place before it is dropped.
void WipePassword(QString& password);
// A copy that shares no memory with the text, so that wiping one leaves the other.
QString PrivateCopy(const QString& password);

}  // namespace tavlo
