#pragma once

#include <QString>
#include <optional>

namespace tavlo {

// The password of the open data package, held only in memory; empty for none.
QString CurrentPassword();
// Replaces it; the old value is wiped from memory.
void SetCurrentPassword(const QString& password);

// The password to open a database file with: the package's own databases (Data.mdb and
// its backup ~Data.mdb, names ignoring case, also with a suffix after ".mdb" as staged
// and temporary copies have) take the given one, or the current one when none is given;
// every other database has none.
QString ResolvePassword(const QString& path, const std::optional<QString>& password);

// Overwrites a password's characters in place before it is dropped.
void WipePassword(QString& password);

}  // namespace tavlo
