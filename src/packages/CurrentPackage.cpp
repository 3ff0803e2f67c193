/*
 * Holds the program folder, the open package's folder and one listener as state shared by the
 * whole program. Until a package folder is set, the program folder stands in for it, and until
 * that is set, the application's own directory does.
 */
#include "packages/CurrentPackage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <optional>

namespace tavlo {

namespace {

// An unset optional differs from one that holds empty text: after an empty folder is set,
// CurrentPackagePath returns empty text and does not fall back to the program folder.
std::optional<QString> programFolder;
std::optional<QString> currentPackagePath;
PackagePathListener packagePathListener;

}  // namespace

QString RemoveTrailingSeparator(const QString& path) {
    // The size test keeps a lone "/" whole. One separator goes per call, so "/a//" becomes "/a/".
    if (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\'))) return path.chopped(1);
    return path;
}

QString JoinPath(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString ProgramFolder() {
    if (programFolder) return *programFolder;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

void SetProgramFolder(const QString& folder) {
    programFolder = RemoveTrailingSeparator(folder);
}

QString WritableProgramFolder() {
    const QString folder = ProgramFolder();
    const QFileInfo info(folder);
    if (!folder.isEmpty() && info.isDir() && info.isWritable()) return folder;
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(perUser);
    return perUser;
}

QString CurrentPackagePath() {
    return currentPackagePath ? *currentPackagePath : ProgramFolder();
}

void SetCurrentPackagePath(const QString& folder) {
    currentPackagePath = RemoveTrailingSeparator(folder);
    // The folder is stored first, so a listener that calls CurrentPackagePath sees the new value.
    // It is called even when the folder stays the same.
    if (packagePathListener) packagePathListener(*currentPackagePath);
}

void SetPackagePathListener(PackagePathListener listener) {
    packagePathListener = std::move(listener);
}

}  // namespace tavlo
