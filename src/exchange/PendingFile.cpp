#include "exchange/PendingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdio.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "common/AtomicFile.h"
#include "common/FolderPath.h"

namespace tavlo {

namespace {

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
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

PendingFile::PendingFile(int folderFd, const QString& folderPath, const QString& name, mode_t mode,
                         bool replace, PendingFileWay& way)
    : folderFd_(folderFd), folderPath_(folderPath), name_(name), replace_(replace), way_(way) {
    // A link never replaces a file, so a file that may replace one is given a name.
    if (!replace && way_.Unnamed() && CanLinkUnnamed()) {
        fd_ = ::openat(folderFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd_ >= 0) {
            if (!GiveMode(fd_, mode)) Fail();
            return;
        }
        // The file system has no files without a name: a named one then.
    }
    temporary_ = TemporaryBeside(JoinPath(folderPath_, name_), fd_);
    if (fd_ >= 0 && ::fchmod(fd_, mode) != 0) Fail();  // mkstemp made it private
    if (fd_ < 0) error_ = errno;
}

PendingFile::~PendingFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!placed_ && !temporary_.isEmpty()) ::unlink(Native(temporary_).constData());
}

void PendingFile::Fail() {
    error_ = errno;
    ::close(fd_);
    fd_ = -1;
}

bool PendingFile::PutInPlace() {
    if (fd_ < 0) return false;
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
    if (done != 0) {
        error_ = errno;
        return false;
    }
    placed_ = true;
    return true;
}

}  // namespace tavlo
