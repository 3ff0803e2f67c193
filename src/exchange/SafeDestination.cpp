#include "exchange/SafeDestination.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tavlo {

namespace {

bool Within(const QString& folder, const QString& path) {
    return path == folder || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

// The real path of the deepest part of path that exists, so that a symbolic link on
// the way is seen where it leads.
QString RealExistingPart(QString path) {
    while (!QFileInfo::exists(path)) {
        const QString parent = QFileInfo(path).path();
        if (parent == path) return path;
        path = parent;
    }
    return QFileInfo(path).canonicalFilePath();
}

}  // namespace

QStringList PathParts(const QString& path) {
    static const QRegularExpression separators(QStringLiteral("[/\\\\]+"));
    return path.split(separators, Qt::SkipEmptyParts);
}

QString DestinationInside(const QString& base, const QStringList& parts, QString* why) {
    const auto refuse = [&](const QString& reason) {
        if (why) *why = reason;
        return QString();
    };
    if (parts.isEmpty()) return refuse(QStringLiteral("it names no file or folder"));
    for (const QString& part : parts) {
        if (part.isEmpty() || part == u"." || part == u"..")
            return refuse(QStringLiteral("\"%1\" would lead out of %2").arg(part, base));
        if (part.contains(u'/') || part.contains(u'\\') || part.contains(QChar(0)))
            return refuse(QStringLiteral("the name \"%1\" holds a separator").arg(part));
    }
    const QString cleanBase = QDir::cleanPath(QFileInfo(base).absoluteFilePath());
    const QString destination = QDir::cleanPath(cleanBase + u'/' + parts.join(u'/'));
    const QString realBase = RealExistingPart(cleanBase);
    if (!Within(cleanBase, destination) || !Within(realBase, RealExistingPart(destination)))
        return refuse(QStringLiteral("%1 would lie outside %2").arg(destination, base));
    return destination;
}

}  // namespace tavlo
