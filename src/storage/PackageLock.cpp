#include "storage/PackageLock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>

namespace tavlo {

namespace {

const QString kLockFileName = QStringLiteral(".tavlo.lock");

// QLockFile refuses a second lock from its own process, so a process locks each package
// once and counts its holders here, by canonical data folder.
struct HeldPackage {
    std::unique_ptr<QLockFile> file;
    int holders = 0;
};

std::mutex& HeldPackagesMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<QString, HeldPackage>& HeldPackages() {
    static std::map<QString, HeldPackage> held;
    return held;
}

QString DescribeHolder(const QLockFile& file, const QString& lockPath) {
    qint64 pid = 0;
    QString host;
    QString program;
    // A holder still writing its lock file has not named itself yet.
    if (!file.getLockInfo(&pid, &host, &program))
        return QStringLiteral("an unknown program (%1)").arg(lockPath);
    if (program.isEmpty()) program = QStringLiteral("a program");
    return QStringLiteral("%1, process %2 on %3").arg(program, QString::number(pid), host);
}

QString DescribeFailure(const QLockFile& file, int systemError, const QString& lockPath) {
    if (file.error() == QLockFile::LockFailedError) return DescribeHolder(file, lockPath);
    if (systemError == 0 && file.error() == QLockFile::PermissionError) systemError = EACCES;
    return QStringLiteral("%1 (%2)").arg(qt_error_string(systemError), lockPath);
}

}  // namespace

PackageLock::PackageLock(const QString& dataFolder) {
    const QString lockPath = QDir(dataFolder).filePath(kLockFileName);
    const QFileInfo folder(dataFolder);
    if (!folder.isDir()) {
        holder_ = QStringLiteral("%1 (%2)").arg(qt_error_string(ENOENT), lockPath);
        return;
    }
    // One spelling for every path that leads to the folder, so that a second holder in
    // this process finds the first.
    const QString key = folder.canonicalFilePath();
    const std::lock_guard guard(HeldPackagesMutex());
    auto& held = HeldPackages();
    if (const auto found = held.find(key); found != held.end()) {
        ++found->second.holders;
        key_ = key;
        return;
    }
    auto file = std::make_unique<QLockFile>(QDir(key).filePath(kLockFileName));
    // Only a lock whose process is gone is stale, however long a package stays open.
    file->setStaleLockTime(0);
    errno = 0;
    if (!file->tryLock(0)) {
        holder_ = DescribeFailure(*file, errno, lockPath);
        return;
    }
    held.emplace(key, HeldPackage{std::move(file), 1});
    key_ = key;
}

PackageLock::~PackageLock() {
    if (key_.isEmpty()) return;
    const std::lock_guard guard(HeldPackagesMutex());
    auto& held = HeldPackages();
    const auto found = held.find(key_);
    if (found != held.end() && --found->second.holders == 0) held.erase(found);
}

bool PackageLock::IsLocked() const {
    return !key_.isEmpty();
}

const QString& PackageLock::Holder() const {
    return holder_;
}

QString PackageInUseText(const QString& dataFolder, const QString& holder) {
    return QStringLiteral("The package in %1 is in use by %2.").arg(dataFolder, holder);
}

}  // namespace tavlo
