#include "storage/PackagePath.h"

#include <QDir>
#include <QFileInfo>

#include "common/PersonInterface.h"
#include "packages/CurrentPackage.h"

namespace tavlo {

namespace {

const QString kPackageDataFolder = QStringLiteral("Tavlo");
// Checked in this order; all three make a package.
const QString kPackageFiles[] = {QStringLiteral("Data.mdb"), QStringLiteral("operateinfo"),
                                 QStringLiteral("TData.fam")};

QString FindEntryNoCase(const QString& folder, const QString& name, QDir::Filters kind) {
    const QString exact = JoinPath(folder, name);
    const QFileInfo exactInfo(exact);
    if (kind == QDir::Files ? exactInfo.isFile() : exactInfo.isDir()) return exact;
    const QStringList entries = QDir(folder).entryList(
        kind | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return JoinPath(folder, entry);
    return {};
}

bool HoldsPackageFiles(const QString& dataFolder) {
    for (const QString& file : kPackageFiles)
        if (FindFileNoCase(dataFolder, file).isEmpty()) return false;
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

QString CheckPackagePath(const QString& typed, bool showMessages) {
    QString path = RemoveTrailingSeparator(typed);
    if (QDir::isRelativePath(path)) path = QDir::cleanPath(JoinPath(CurrentPackagePath(), path));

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
