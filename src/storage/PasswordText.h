#pragma once

#include <QString>
#include <optional>

namespace tavlo {

// The password to open a database file with: the package's own databases (Data.mdb and
// its backup ~Data.mdb, names ignoring case, also with a suffix after ".mdb" as staged
// and temporary copies have) take the given one; every other database has none.
QString ResolvePassword(const QString& path, const std::optional<QString>& password);

// Whether a password holds only characters a person can type: any Unicode character but
// control characters, line and paragraph separators and broken surrogate pairs. The
// encryption takes any text; this rule keeps every password that one program sets
// (the window's password boxes, a line of tavlo-cli's input) enterable in the other.
bool IsPrintablePassword(const QString& password);
// Why a password that is not printable is refused.
inline const QString kUnprintablePassword = QStringLiteral(
    "The new password holds a character that cannot be typed (a control character or a line "
    "break).");

// Overwrites a password's characters in place before it is dropped.
void WipePassword(QString& password);
// A copy that shares no memory with the text, so that wiping one leaves the other.
QString PrivateCopy(const QString& password);

}  // namespace tavlo
