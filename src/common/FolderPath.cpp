/*
 * Small helpers for folder paths: trimming, joining and creating them, with an error that names
 * the obstacle.
 */
#include "common/FolderPath.h"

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

bool MakeFolderWithParents(const QString& folder, QString* error) {
    std::error_code code;
    std::filesystem::create_directories(
        std::filesystem::path(QFile::encodeName(folder).toStdString()), code);
    if (!code) return true;
    // The system's error does not say which part of the path is in the way.
    QString existing = QFileInfo(folder).absoluteFilePath();
    // Climbs to the nearest part that exists: with a file at /a/f, /a/f/x/y leads to /a/f. The
    // root is its own parent, which ends the loop.
    while (!QFileInfo::exists(existing) && QFileInfo(existing).absolutePath() != existing)
        existing = QFileInfo(existing).absolutePath();
    if (error)
        *error = QFileInfo(existing).isDir()
                     ? folder + QStringLiteral(": ") + QString::fromLocal8Bit(code.message())
                     : existing + QStringLiteral(" is a file, not a folder");
    return false;
}

}  // namespace tavlo
