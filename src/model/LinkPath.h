#pragma once

#include <QAnyStringView>
#include <QString>
#include <QStringView>

namespace tavlo {

// The syntax of link paths: the two prefixes that mark node and package links, and
// the address test.
inline const QString kHyperlinkPrefix = QStringLiteral("{Hyperlink}");
inline const QString kDataPackagePrefix = QStringLiteral("{DataPackage}");

// "Hyperlink", "DataPackage" or "Local OR LAN", from the path's prefix.
QString KindOfPath(const QString& path);
// prefix + " " + text.
QString AddPrefix(const QString& prefix, const QString& text);
// Drops as many leading characters as the prefix has, without checking it is there.
QString StripPrefix(const QString& prefix, const QString& path);
// A web, FTP or streaming address by its beginning.
bool IsUrl(QAnyStringView path);
// A mail address: a path that starts with "mailto:".
bool IsMailAddress(QStringView path);
// A local path (not empty, not an address) that names no existing file or folder.
bool IsBrokenPath(const QString& path);

}  // namespace tavlo
