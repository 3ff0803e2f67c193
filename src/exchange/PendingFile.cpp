#include "exchange/PendingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdio.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <utility>

#include "common/AtomicFile.h"
#include "common/FolderPath.h"

namespace tavlo {

namespace {

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

// The system's error as a failure's cause.
Failure SystemFailure(int err) {
    return {{}, QString::fromLocal8Bit(std::strerror(err))};
}

// Files without a name are made only where /proc can link them in without a privilege.
bool CanLinkUnnamed() {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

// A new file gets its mode less the umask; the rights are set apart only where the umask
// took some away.
bool GiveMode(int fd, mode_t mode) {
    return (mode & CreationMask()) == 0 || ::fchmod(fd, mode) == 0;
}

}  // namespace

QString TemporaryBeside(const QString& destination, int& fd) {
    const QFileInfo info(destination);
    QByteArray pattern =
        Native(JoinPath(info.path(), QStringLiteral(".%1.tavlo-copy-XXXXXX").arg(info.fileName())));
    fd = ::mkstemp(pattern.data());
    return fd < 0 ? QString() : QFile::decodeName(pattern);
}

PendingFile::PendingFile(int folderFd, const QString& folderPath, const QString& name, bool replace,
                         PendingFileWay& way)
    : folderFd_(folderFd), folderPath_(folderPath), name_(name), replace_(replace), way_(way) {}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : folderFd_(other.folderFd_),
      folderPath_(std::move(other.folderPath_)),
      name_(std::move(other.name_)),
      temporary_(std::exchange(other.temporary_, QString())),
      replace_(other.replace_),
      way_(other.way_),
      fd_(std::exchange(other.fd_, -1)),
      placed_(other.placed_) {}

Outcome<PendingFile> PendingFile::Make(int folderFd, const QString& folderPath, const QString& name,
                                       mode_t mode, bool replace, PendingFileWay& way) {
    PendingFile file(folderFd, folderPath, name, replace, way);
    if (const int err = file.Open(mode)) return SystemFailure(err);
    return file;
}

int PendingFile::Open(mode_t mode) {
    // A link never replaces a file, so a file that may replace one is given a name.
    if (!replace_ && way_.Unnamed() && CanLinkUnnamed()) {
        fd_ = ::openat(folderFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd_ >= 0) return GiveMode(fd_, mode) ? 0 : CloseKeepingError();
        // The file system has no files without a name: a named one then.
    }
    temporary_ = TemporaryBeside(JoinPath(folderPath_, name_), fd_);
    if (fd_ < 0) return errno;
    return ::fchmod(fd_, mode) == 0 ? 0 : CloseKeepingError();  // mkstemp made it private
}

PendingFile::~PendingFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!placed_ && !temporary_.isEmpty()) ::unlink(Native(temporary_).constData());
}

int PendingFile::CloseKeepingError() {
    const int err = errno;
    ::close(fd_);
    fd_ = -1;
    return err;
}

Done PendingFile::PutInPlace() {
    const QByteArray name = Native(name_);
    int done = 0;
    if (temporary_.isEmpty()) {
        const bool fromDescriptor = way_.LinksFromDescriptor();
        done = fromDescriptor ? ::linkat(fd_, "", folderFd_, name.constData(), AT_EMPTY_PATH) : -1;
        if (done != 0 && (!fromDescriptor || errno != EEXIST)) {
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
            done = ::linkat(AT_FDCWD, self.constData(), folderFd_, name.constData(),
                            AT_SYMLINK_FOLLOW);
            // Linked through /proc where the descriptor was refused: the privilege is missing.
            if (done == 0) way_.DescriptorLinkRefused();
        }
    } else {
        const QByteArray temporary = Native(temporary_);
        done = ::renameat2(AT_FDCWD, temporary.constData(), folderFd_, name.constData(),
                           replace_ ? 0 : RENAME_NOREPLACE);
        // A file system that cannot refuse to replace: the name was free a moment ago.
        if (done != 0 && errno == EINVAL && !replace_)
            done = ::renameat(AT_FDCWD, temporary.constData(), folderFd_, name.constData());
    }
    if (done != 0) return SystemFailure(errno);
    placed_ = true;
    return {};
}

}  // namespace tavlo
