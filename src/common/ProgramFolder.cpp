#include "common/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <optional>

#include "common/FolderPath.h"

namespace tavlo {

namespace {

// Set once at start-up (tests set their own); the program folder is not package state.
std::optional<QString> programFolder;

}  // namespace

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

}  // namespace tavlo
