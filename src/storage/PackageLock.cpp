#include "storage/PackageLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <map>
#include <mutex>

namespace tavlo {

namespace {

const QString kLockFileName = QStringLiteral(".tavlo.lock");

// The system's lock on an open lock file (flock) ends with its holder, killed or not,
// so no lock is ever stale. A process locks each package once and counts its holders
// here, by canonical data folder.
struct HeldPackage {
    int fd = -1;
    QString path;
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

QString SystemError(int err, const QString& lockPath) {
    return QStringLiteral("%1 (%2)").arg(qt_error_string(err), lockPath);
}

QString ProgramName() {
    const QString name = QString::fromLocal8Bit(program_invocation_short_name);
    return name.isEmpty() ? QCoreApplication::applicationName() : name;
}

// The holder names itself in the lock file: "pid\nhost\nprogram\n".
QByteArray HolderRecord() {
    return QByteArray::number(qint64(::getpid())) + '\n' + QSysInfo::machineHostName().toUtf8() +
           '\n' + ProgramName().toUtf8() + '\n';
}

QString DescribeHolder(int fd, const QString& lockPath) {
    char buffer[1024];
    const ssize_t size = ::pread(fd, buffer, sizeof buffer, 0);
    const QList<QByteArray> lines = QByteArray(buffer, size > 0 ? size : 0).split('\n');
    // A holder still writing its record has not named itself yet.
    if (lines.size() < 4 || lines[0].toLongLong() <= 0)
        return QStringLiteral("an unknown program (%1)").arg(lockPath);
    const QString program =
        lines[2].isEmpty() ? QStringLiteral("a program") : QString::fromUtf8(lines[2]);
    return QStringLiteral("%1, process %2 on %3")
        .arg(program, QString::fromUtf8(lines[0]), QString::fromUtf8(lines[1]));
}

bool SameFile(int fd, const QString& path) {
    struct stat opened, named;
    return ::fstat(fd, &opened) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Locks the lock file at path; the open descriptor, or -1 with who holds it or why not.
int LockFile(const QString& path, QString& holder, bool& heldByAnother) {
    const QByteArray native = QFile::encodeName(path);
    // The last holder removes the file while it still holds it; whoever opened it just
    // before then holds a file nobody else sees, and tries again on the new one.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(native.constData(),
                              O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
        if (fd < 0) {
            holder = SystemError(errno, path);
            return -1;
        }
        struct stat info;
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            holder = QStringLiteral("%1 is not a regular file").arg(path);
            return -1;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            heldByAnother = err == EWOULDBLOCK;
            holder = heldByAnother ? DescribeHolder(fd, path) : SystemError(err, path);
            ::close(fd);
            return -1;
        }
        if (SameFile(fd, path)) {
            const QByteArray record = HolderRecord();
            // Naming the holder is a courtesy to whoever is refused: a failure is no reason
            // to give up the lock.
            if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, record.constData(), record.size(), 0);
            return fd;
        }
        ::close(fd);
    }
    holder = SystemError(EAGAIN, path);
    return -1;
}

void Release(const HeldPackage& held) {
    ::unlink(QFile::encodeName(held.path).constData());
    ::close(held.fd);
}

}  // namespace

PackageLock::PackageLock(const QString& dataFolder) {
    const QString lockPath = QDir(dataFolder).filePath(kLockFileName);
    const QFileInfo folder(dataFolder);
    if (!folder.isDir()) {
        holder_ = SystemError(ENOENT, lockPath);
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
    const QString path = QDir(key).filePath(kLockFileName);
    const int fd = LockFile(path, holder_, heldByAnother_);
    if (fd < 0) {
        // The folder as the caller named it, not its canonical spelling.
        holder_.replace(path, lockPath);
        return;
    }
    held.emplace(key, HeldPackage{fd, path, 1});
    key_ = key;
}

PackageLock::~PackageLock() {
    if (key_.isEmpty()) return;
    const std::lock_guard guard(HeldPackagesMutex());
    auto& held = HeldPackages();
    const auto found = held.find(key_);
    if (found == held.end() || --found->second.holders > 0) return;
    Release(found->second);
    held.erase(found);
}

bool PackageLock::IsLocked() const {
    return !key_.isEmpty();
}

const QString& PackageLock::Holder() const {
    return holder_;
}

QString PackageLock::RefusalText(const QString& dataFolder) const {
    if (heldByAnother_)
        return QStringLiteral("The package in %1 is in use by %2.").arg(dataFolder, holder_);
    return QStringLiteral("The package in %1 cannot be locked: %2").arg(dataFolder, holder_);
}

}  // namespace tavlo
