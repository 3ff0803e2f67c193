#include "exchange/SafeDestination.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

namespace tavlo {

namespace {

bool Within(const QString& folder, const QString& path) {
    return path == folder || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

}  // namespace

DestinationChecker::DestinationChecker(const QString& base)
    : base_(base), cleanBase_(QDir::cleanPath(QFileInfo(base).absoluteFilePath())) {
    realBase_ = RealExistingPart(cleanBase_);
}

// The real path of the deepest part of path that exists, so that a symbolic link on the
// way is seen where it leads. A part that is no link is its folder's real path and its
// name, so only links are resolved all the way.
QString DestinationChecker::RealExistingPart(const QString& path) {
    const auto known = real_.constFind(path);
    if (known != real_.cend()) return *known;
    const QFileInfo info(path);
    const QString parent = info.path();
    QString real;
    // Nothing is inside a folder that is not there, so the file system is not asked.
    if (missing_.contains(parent) || !info.exists()) {
        real = parent == path ? path : RealExistingPart(parent);
        missing_.insert(path);
    } else if (info.isSymLink() || parent == path) {
        real = info.canonicalFilePath();
    } else {
        real = RealExistingPart(parent);
        real += (real.endsWith(u'/') ? QString() : QStringLiteral("/")) + info.fileName();
    }
    real_.insert(path, real);
    return real;
}

Outcome<QString> DestinationChecker::Inside(const QStringList& parts, bool replacesLink) {
    const auto refuse = [](QString reason) { return Failure{{}, std::move(reason)}; };
    if (parts.isEmpty()) return refuse(QStringLiteral("it names no file or folder"));
    for (const QString& part : parts) {
        if (part.isEmpty() || part == u"." || part == u"..")
            return refuse(QStringLiteral("\"%1\" would lead out of %2").arg(part, base_));
        if (part.contains(u'/') || part.contains(u'\\') || part.contains(QChar(0)))
            return refuse(QStringLiteral("the name \"%1\" holds a separator").arg(part));
    }
    const QString destination = QDir::cleanPath(cleanBase_ + u'/' + parts.join(u'/'));
    const QString judged = replacesLink ? QFileInfo(destination).path() : destination;
    if (!Within(cleanBase_, destination) || !Within(realBase_, RealExistingPart(judged)))
        return refuse(QStringLiteral("%1 would lie outside %2").arg(destination, base_));
    return destination;
}

QStringList PathParts(const QString& path) {
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != u'/' && path[i] != u'\\') continue;
        if (i > start) parts << path.mid(start, i - start);
        start = i + 1;
    }
    return parts;
}

}  // namespace tavlo
