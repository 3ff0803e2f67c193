#include "storage/PackagePath.h"

#include <QDir>
#include <QFileInfo>

#include "common/FolderPath.h"
#include "common/PersonInterface.h"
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

// A save interrupted after its commit still makes a package: its staged files stand in
// for those not yet in place, as they do for every reader.
bool HoldsPackageFiles(const QString& dataFolder) {
    for (const QString& file : kPackageFiles)
        if (FindFileNoCase(dataFolder, file).isEmpty() &&
            !SaveCommit::HasCommittedFile(dataFolder, file))
            return false;
    return true;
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

QString CheckPackagePath(const QString& typed, bool showMessages, const QString& relativeTo) {
    QString path = RemoveTrailingSeparator(typed);
    if (QDir::isRelativePath(path))
        path = QDir::cleanPath(relativeTo.isEmpty() ? QDir::current().absoluteFilePath(path)
                                                    : JoinPath(relativeTo, path));

    const auto fail = [&]() {
        if (showMessages)
            Person().Tell(QStringLiteral("There is integrated data information in folder [") +
                              path + QStringLiteral("]!"),
                          PersonInterface::Icon::Error);
        return QString();
    };

    // A path that ends in "Tavlo" may be the package data folder itself, or a package
    // folder that happens to carry that name.
    const bool pathIsDataFolder = QFileInfo(path).fileName() == kPackageDataFolder;
    QString dataFolder = pathIsDataFolder ? path : FindFolderNoCase(path, kPackageDataFolder);
    if (dataFolder.isEmpty()) return fail();
    if (!HoldsPackageFiles(dataFolder)) {
        if (!pathIsDataFolder) return fail();
        dataFolder = FindFolderNoCase(path, kPackageDataFolder);
        if (dataFolder.isEmpty() || !HoldsPackageFiles(dataFolder)) return fail();
    }
    return ParentFolder(dataFolder);
}

}  // namespace tavlo
