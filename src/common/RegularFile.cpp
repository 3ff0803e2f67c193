#include "common/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace tavlo {

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "no file";
}

}  // namespace

RegularFile::RegularFile(const QString& path) : path_(path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    // Looked at before opening, so that a device is never opened: for some that alone
    // does something.
    if (::stat(native.constData(), &info) != 0) {
        missing_ = errno == ENOENT;
        FailWith("Cannot open", errno);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        Fail(QStringLiteral("%1 is not a regular file: it is %2").arg(path_, KindOf(info.st_mode)));
        return;
    }
    // Non-blocking, for what may have taken the file's place since; on a regular file
    // the flag changes nothing.
    do {
        fd_ = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        missing_ = errno == ENOENT;
        FailWith("Cannot open", errno);
        return;
    }
    if (::fstat(fd_, &info) != 0) {
        FailWith("Cannot read", errno);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        Fail(QStringLiteral("%1 is not a regular file: it is %2").arg(path_, KindOf(info.st_mode)));
        return;
    }
    size_ = info.st_size;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool RegularFile::Fail(const QString& text) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    error_ = text;
    return false;
}

bool RegularFile::FailWith(const char* what, int err) {
    return Fail(QStringLiteral("%1 %2: %3")
                    .arg(QLatin1String(what), path_, QString::fromLocal8Bit(strerror(err))));
}

bool RegularFile::TooLarge(qint64 maxSize) {
    return Fail(QStringLiteral("%1 is larger than %2 bytes").arg(path_).arg(maxSize));
}

bool RegularFile::FitsIn(qint64 maxSize) {
    return IsOpen() && (size_ <= maxSize || TooLarge(maxSize));
}

bool RegularFile::Read(qint64 length, QByteArray& into) {
    if (!IsOpen()) return false;
    const qsizetype start = into.size();
    into.resize(start + qsizetype(length));
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::read(fd_, into.data() + start + done, size_t(length - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            into.resize(start + qsizetype(done));
            return FailWith("Cannot read", errno);
        }
        if (n == 0) break;
        done += n;
    }
    into.resize(start + qsizetype(done));
    position_ += done;
    return true;
}

bool RegularFile::ReadRest(qint64 maxSize, QByteArray& into) {
    // Asks for one byte more than the size taken at the open, which finds the end of
    // the file; a file that has grown since is read on in chunks, up to the limit.
    constexpr qint64 kChunk = 1 << 20;
    while (IsOpen()) {
        const qint64 known = qMin(size_, maxSize) - position_;
        const qint64 rest = (known > 0 ? known : qMin(kChunk, maxSize - position_)) + 1;
        const qsizetype before = into.size();
        if (!Read(rest, into)) return false;
        if (position_ > maxSize) return TooLarge(maxSize);
        if (into.size() - before < rest) return true;
    }
    return false;
}

}  // namespace tavlo
