/*
 * Builds one text from what lstat reports for a package's two data files, so that readings taken
 * at different times can be compared as plain bytes. Of finds the data folder, ReadPath picks for
 * each name the path that loading would read, and FileStamp turns that path into one line of the
 * text.
 */
#include "packages/PackageFileStamp.h"

#include <sys/stat.h>
#include <QFile>
#include <QFileInfo>

#include "storage/PackagePath.h"
#include "storage/SaveCommit.h"

namespace tavlo {

namespace {

// The file a reader reads for the name, as loading finds it.
QString ReadPath(const QString& dataFolder, const QString& name) {
    // The file found may differ from name in letter case, so its own file name goes on to
    // EffectivePath; name stands in when nothing matched.
    const QString real = FindFileNoCase(dataFolder, name);
    return SaveCommit::EffectivePath(dataFolder,
                                     real.isEmpty() ? name : QFileInfo(real).fileName());
}

QByteArray FileStamp(const QString& path) {
    struct stat info;
    // lstat describes a symbolic link itself, not its target. Whatever makes it fail, the line is
    // the same and carries no path.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return "missing\n";
    QByteArray stamp;
    for (const long long value :
         {static_cast<long long>(info.st_dev), static_cast<long long>(info.st_ino),
          static_cast<long long>(info.st_size), static_cast<long long>(info.st_mtim.tv_sec),
          static_cast<long long>(info.st_mtim.tv_nsec), static_cast<long long>(info.st_ctim.tv_sec),
          static_cast<long long>(info.st_ctim.tv_nsec)})
        stamp += QByteArray::number(value) + ' ';
    return path.toUtf8() + ' ' + stamp + '\n';
}

}  // namespace

PackageFileStamp PackageFileStamp::Of(const QString& packageFolder) {
    PackageFileStamp result;
    // A blank folder leaves the stamp empty, which differs from a folder without the two files:
    // that one gives two "missing" lines.
    if (packageFolder.trimmed().isEmpty()) return result;
    const QString dataFolder = PackageDataFolder(packageFolder);
    for (const QString& name : {QStringLiteral("Data.mdb"), QStringLiteral("TData.fam")})
        result.stamp_ += FileStamp(ReadPath(dataFolder, name));
    return result;
}

}  // namespace tavlo
