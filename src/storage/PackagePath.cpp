#include "storage/PackagePath.h"

#include <QDir>
#include <QFileInfo>

#include "common/FolderPath.h"
#include "storage/SaveCommit.h"

namespace tavlo {

namespace {

const QString kPackageDataFolder = QStringLiteral("Tavlo");
// Checked in this order; all three make a package.
const QString kPackageFiles[] = {QStringLiteral("Data.mdb"), QStringLiteral("operateinfo"),
                                 QStringLiteral("TData.fam")};

// Only a regular file counts as a file (a symbolic link to one too): a device or a FIFO
// named like a package file would hang or flood whoever reads it.
QString FindEntryNoCase(const QString& folder, const QString& name, QDir::Filters kind) {
    const auto isKind = [kind](const QString& path) {
        const QFileInfo info(path);
        return kind == QDir::Files ? info.isFile() : info.isDir();
    };
    const QString exact = JoinPath(folder, name);
    if (isKind(exact)) return exact;
    const QStringList entries =
        QDir(folder).entryList(kind | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        const QString path = JoinPath(folder, entry);
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && isKind(path)) return path;
    }
    return {};
}

// Why a package data folder makes no package: the package files it lacks; empty text
// when it holds them all. A save interrupted after its commit still makes a package: its
// staged files stand in for those not yet in place, as they do for every reader.
QString MissingPackageFiles(const QString& dataFolder) {
    QStringList missing;
    for (const QString& file : kPackageFiles)
        if (FindFileNoCase(dataFolder, file).isEmpty() &&
            !SaveCommit::HasCommittedFile(dataFolder, file))
            missing << file;
    if (missing.isEmpty()) return {};
    return QStringLiteral("%1 holds no %2").arg(dataFolder, missing.join(QStringLiteral(", ")));
}

// Why a path that should hold a package data folder does not.
QString NoDataFolderCause(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return QStringLiteral("No such folder: %1").arg(path);
    if (!info.isDir()) return QStringLiteral("%1 is not a folder").arg(path);
    return QStringLiteral("%1 has no %2 subfolder").arg(path, kPackageDataFolder);
}

QString ParentFolder(const QString& folder) {
    const qsizetype slash = folder.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : folder.left(slash);
}

}  // namespace

QString FindFileNoCase(const QString& folder, const QString& name) {
    return FindEntryNoCase(folder, name, QDir::Files);
}

QString FindFolderNoCase(const QString& folder, const QString& name) {
    return FindEntryNoCase(folder, name, QDir::Dirs);
}

QString PackageDataFolder(const QString& packageFolder) {
    const QString existing = FindFolderNoCase(packageFolder, kPackageDataFolder);
    return existing.isEmpty() ? JoinPath(packageFolder, kPackageDataFolder) : existing;
}

QString PackageFile(const QString& packageFolder, const QString& name) {
    const QString dataFolder = PackageDataFolder(packageFolder);
    const QString existing = FindFileNoCase(dataFolder, name);
    return existing.isEmpty() ? JoinPath(dataFolder, name) : existing;
}

bool HoldsAnyPackageFile(const QString& packageFolder) {
    const QString dataFolder = FindFolderNoCase(packageFolder, kPackageDataFolder);
    if (dataFolder.isEmpty()) return false;
    for (const QString& name : {QStringLiteral("Data.mdb"), QStringLiteral("TData.fam"),
                                QStringLiteral("~Data.mdb"), QStringLiteral("~TData.fam")})
        if (!FindFileNoCase(dataFolder, name).isEmpty() ||
            SaveCommit::HasCommittedFile(dataFolder, name))
            return true;
    return false;
}

Outcome<QString> CheckPackagePath(const QString& typed, const QString& relativeTo) {
    QString path = RemoveTrailingSeparator(typed);
    if (QDir::isRelativePath(path))
        path = QDir::cleanPath(relativeTo.isEmpty() ? QDir::current().absoluteFilePath(path)
                                                    : JoinPath(relativeTo, path));

    // The message keeps its words; the line under it says what is really missing.
    const auto fail = [&](const QString& cause) -> Outcome<QString> {
        return Failure{QStringLiteral("There is integrated data information in folder [") + path +
                           QStringLiteral("]!"),
                       cause};
    };

    // A path that ends in "Tavlo" may be the package data folder itself, or a package
    // folder that happens to carry that name.
    const bool pathIsDataFolder = QFileInfo(path).fileName() == kPackageDataFolder;
    QString dataFolder = pathIsDataFolder ? path : FindFolderNoCase(path, kPackageDataFolder);
    if (dataFolder.isEmpty() || !QFileInfo(dataFolder).isDir())
        return fail(NoDataFolderCause(path));
    const QString missing = MissingPackageFiles(dataFolder);
    if (!missing.isEmpty()) {
        if (!pathIsDataFolder) return fail(missing);
        dataFolder = FindFolderNoCase(path, kPackageDataFolder);
        if (dataFolder.isEmpty()) return fail(missing);
        const QString missingInside = MissingPackageFiles(dataFolder);
        if (!missingInside.isEmpty()) return fail(missingInside);
    }
    return ParentFolder(dataFolder);
}

}  // namespace tavlo
