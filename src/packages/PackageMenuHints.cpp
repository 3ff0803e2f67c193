#include "packages/PackageMenuHints.h"

#include "packages/CurrentPackage.h"

namespace tavlo {

namespace {

QString WithOpenFolder(const QString& hint) {
    return hint + u'(' + PackagePathHint(CurrentPackagePath()) + u')';
}

}  // namespace

QString PackagePathHint(const QString& folder) {
    return QStringLiteral("Current opened data package folder path:") + folder;
}

QString OpenMenuHint() {
    return WithOpenFolder(QStringLiteral("Open a  project"));
}

QString ReopenMenuHint() {
    return WithOpenFolder(QStringLiteral("Select most recently opened project"));
}

}  // namespace tavlo
