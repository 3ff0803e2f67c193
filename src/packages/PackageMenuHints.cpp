/*
 * Builds the status texts that name the open package's folder; both menu hints wrap the same path
 * text.
 */
#include "packages/PackageMenuHints.h"

namespace tavlo {

namespace {

// For "C:/a" the result is the hint followed by "(Current opened data package folder path:C:/a)".
QString WithOpenFolder(const QString& hint, const QString& openFolder) {
    return hint + u'(' + PackagePathHint(openFolder) + u')';
}

}  // namespace

QString PackagePathHint(const QString& folder) {
    return QStringLiteral("Current opened data package folder path:") + folder;
}

QString OpenMenuHint(const QString& openFolder) {
    return WithOpenFolder(QStringLiteral("Open a  project"), openFolder);
}

QString ReopenMenuHint(const QString& openFolder) {
    return WithOpenFolder(QStringLiteral("Select most recently opened project"), openFolder);
}

}  // namespace tavlo
