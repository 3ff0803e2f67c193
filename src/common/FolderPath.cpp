#include "common/FolderPath.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace tavlo {

QString RemoveTrailingSeparator(const QString& path) {
    // A lone "/" is kept, since without it the root would become an empty path.
    if (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\'))) return path.chopped(1);
    return path;
}

QString JoinPath(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString CanonicalFolder(const QString& folder) {
    if (folder.isEmpty()) return {};
    const QString absolute = QDir::current().absoluteFilePath(folder);
    // Part by part, so that ".." after a symbolic link leaves the folder the link leads
    // to, as the system would, while a missing rest is still cleaned as written.
    QString resolved = QStringLiteral("/");
    for (const QString& part : absolute.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u'.') continue;
        if (part == QStringLiteral("..")) {
            resolved = QFileInfo(resolved).path();
            continue;
        }
        resolved = JoinPath(resolved, part);
        const QString real = QFileInfo(resolved).canonicalFilePath();
        if (!real.isEmpty()) resolved = real;
    }
    return resolved;
}

bool SameFolder(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return a.isEmpty() && b.isEmpty();
    if (CanonicalFolder(a) == CanonicalFolder(b)) return true;
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

Done MakeFolderWithParents(const QString& folder) {
    std::error_code code;
    std::filesystem::create_directories(
        std::filesystem::path(QFile::encodeName(folder).toStdString()), code);
    if (!code) return {};
    // The system's error does not say which part of the path is in the way.
    QString existing = QFileInfo(folder).absoluteFilePath();
    while (!QFileInfo::exists(existing) && QFileInfo(existing).absolutePath() != existing)
        existing = QFileInfo(existing).absolutePath();
    return Failure{{},
                   QFileInfo(existing).isDir()
                       ? folder + QStringLiteral(": ") + QString::fromLocal8Bit(code.message())
                       : existing + QStringLiteral(" is a file, not a folder")};
}

}  // namespace tavlo
