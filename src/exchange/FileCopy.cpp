#include "exchange/FileCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "common/FolderPath.h"
#include "common/PersonInterface.h"
#include "exchange/PendingFile.h"

namespace tavlo {

namespace {

// Large enough that a copy runs at the disk's speed, small enough that a Break is seen
// within a fraction of a second even on a slow disk.
constexpr size_t kChunk = 1 << 20;

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

QString SystemError(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

  private:
    int fd_;
};

bool Exists(const QString& path, struct stat& info) {
    return ::lstat(Native(path).constData(), &info) == 0;
}

// Reads up to size bytes, fewer only at the end of the file; -1 on an error.
ssize_t ReadFull(int fd, char* into, size_t size) {
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, into + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

bool WriteFull(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool SameContent(const QString& a, const QString& b) {
    const Descriptor first(::open(Native(a).constData(), O_RDONLY | O_CLOEXEC));
    const Descriptor second(::open(Native(b).constData(), O_RDONLY | O_CLOEXEC));
    if (first.Get() < 0 || second.Get() < 0) return false;
    std::vector<char> left(1 << 16), right(1 << 16);
    for (;;) {
        const ssize_t n = ReadFull(first.Get(), left.data(), left.size());
        const ssize_t m = ReadFull(second.Get(), right.data(), right.size());
        if (n < 0 || n != m) return false;
        if (n == 0) return true;
        if (std::memcmp(left.data(), right.data(), static_cast<size_t>(n)) != 0) return false;
    }
}

std::vector<QString> EntriesOf(const QString& folder, int& err) {
    std::vector<QString> names;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(Native(folder).constData()), ::closedir);
    err = dir ? 0 : errno;
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        names.push_back(QFile::decodeName(entry->d_name));
    }
    return names;
}

}  // namespace

FileCopier::FileCopier(std::function<bool()> breakRequested,
                       std::function<void(qint64 done)> progress)
    : breakRequested_(std::move(breakRequested)), progress_(std::move(progress)) {}

FileCopier::~FileCopier() {
    LeaveFolder();
}

qint64 FileCopier::SizeOf(const QString& path) {
    struct stat info {};
    if (::stat(Native(path).constData(), &info) != 0) return 0;
    if (!S_ISDIR(info.st_mode)) return S_ISREG(info.st_mode) ? info.st_size : 0;
    qint64 total = 0;
    std::vector<QString> pending{path};
    while (!pending.empty()) {
        const QString folder = pending.back();
        pending.pop_back();
        int err = 0;
        for (const QString& name : EntriesOf(folder, err)) {
            const QString entry = JoinPath(folder, name);
            if (!Exists(entry, info)) continue;
            if (S_ISDIR(info.st_mode))
                pending.push_back(entry);
            else if (S_ISREG(info.st_mode))
                total += info.st_size;
        }
    }
    return total;
}

FileCopier::Result FileCopier::Fail(const QString& what, int err) {
    // A retry finds the folder anew, as whatever failed may have been mended meanwhile.
    LeaveFolder();
    error_ = err ? what + QStringLiteral(": ") + SystemError(err) : what;
    return Result::Failed;
}

FileCopier::Result FileCopier::Copy(const QString& source, const QString& destination,
                                    bool isFile) {
    error_.clear();
    if (isFile) return CopyFile(source, destination);
    QString why;
    if (!MakeFolderWithParents(destination, &why)) return Fail(why);
    return CopyFolder(source, destination);
}

bool FileCopier::EnterFolder(const QString& folder) {
    if (into_.fd >= 0 && into_.path == folder) return true;
    LeaveFolder();
    struct stat info {};
    const bool existed = ::stat(Native(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode);
    QString why;
    if (!existed && !MakeFolderWithParents(folder, &why)) {
        Fail(why);
        return false;
    }
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        Fail(folder, errno);
        return false;
    }
    into_ = {folder, fd, !existed || written_.contains(folder)};
    return true;
}

void FileCopier::LeaveFolder() {
    if (into_.fd >= 0) ::close(into_.fd);
    into_ = {};
}

bool FileCopier::MayReplace(const QString& source, const QString& destination) {
    const QString question =
        QStringLiteral("%1 already exists and is not a copy of %2.\nReplace it?")
            .arg(destination, source);
    if (Person().Ask(question, PersonInterface::Icon::Warning,
                     PersonInterface::Yes | PersonInterface::No,
                     PersonInterface::No) == PersonInterface::Yes)
        return true;
    leftOut_
        << QStringLiteral("%1 (kept the different file already at %2)").arg(source, destination);
    return false;
}

FileCopier::Result FileCopier::CopyFile(const QString& source, const QString& destination) {
    const Descriptor from(::open(Native(source).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (from.Get() < 0) return Fail(source, errno);
    if (::fstat(from.Get(), &info) != 0) return Fail(source, errno);
    if (!S_ISREG(info.st_mode)) return Fail(source + QStringLiteral(" is not a regular file"));
    const QFileInfo target(destination);
    if (!EnterFolder(target.path())) return Result::Failed;
    const QString name = target.fileName();
    bool replace = written_.contains(destination);
    struct stat existing {};
    // A folder this copier made holds only what it wrote, so there is nothing to look for.
    if (!replace && !into_.madeHere &&
        ::fstatat(into_.fd, Native(name).constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(existing.st_mode))
            return Fail(destination + QStringLiteral(" is a folder, not a file"));
        if (S_ISREG(existing.st_mode) && existing.st_size == info.st_size &&
            SameContent(source, destination)) {
            done_ += info.st_size;
            progress_(done_);
            return Result::Copied;
        }
        if (!MayReplace(source, destination)) return Result::Copied;
        replace = true;
    }
    PendingFile copy(into_.fd, into_.path, name, info.st_mode & 07777, replace);
    if (copy.Fd() < 0) return Fail(into_.path, copy.Error());
    const Result result = CopyBytes(from.Get(), copy.Fd(), source);
    if (result != Result::Copied) return result;
    if (!copy.PutInPlace()) return Fail(destination, copy.Error());
    written_.insert(destination);
    return result;
}

FileCopier::Result FileCopier::CopyBytes(int from, int to, const QString& source) {
    // The kernel copies within a file system without the bytes passing through here.
    // Across file systems it declines, and for files whose size the system makes up
    // (those of /proc) it may copy nothing, so an end it reports before any byte is
    // confirmed by a read.
    bool inKernel = true;
    bool copiedAny = false;
    for (;;) {
        ssize_t n = 0;
        if (inKernel) {
            n = ::copy_file_range(from, nullptr, to, nullptr, kChunk, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n == 0 && copiedAny) return Result::Copied;
            inKernel = n > 0;
            if (!inKernel) continue;
        } else {
            if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kChunk);
            n = ReadFull(from, buffer_.get(), kChunk);
            if (n < 0) return Fail(source, errno);
            if (n == 0) return Result::Copied;
            if (!WriteFull(to, buffer_.get(), static_cast<size_t>(n))) return Fail(source, errno);
        }
        copiedAny = true;
        done_ += n;
        progress_(done_);
        if (breakRequested_()) return Result::Broken;
    }
}

FileCopier::Result FileCopier::CopyFolder(const QString& source, const QString& destination) {
    struct stat info {};
    if (::stat(Native(source).constData(), &info) != 0) return Fail(source, errno);
    if (!S_ISDIR(info.st_mode)) return Fail(source + QStringLiteral(" is not a folder"));
    struct stat existing {};
    if (!Exists(destination, existing)) {
        if (::mkdir(Native(destination).constData(), info.st_mode & 07777) != 0)
            return Fail(destination, errno);
        written_.insert(destination);
    } else if (!S_ISDIR(existing.st_mode)) {
        // A link there would lead the copy out of the destination.
        return Fail(destination + QStringLiteral(" is in the way: it is not a folder"));
    }
    int err = 0;
    const std::vector<QString> names = EntriesOf(source, err);
    if (err) return Fail(source, err);
    for (const QString& name : names) {
        // Between entries too: a folder of many small files has few chunks.
        if (breakRequested_()) return Result::Broken;
        const Result result = CopyEntry(JoinPath(source, name), JoinPath(destination, name));
        if (result != Result::Copied) return result;
    }
    return Result::Copied;
}

FileCopier::Result FileCopier::CopyEntry(const QString& source, const QString& destination) {
    struct stat info {};
    if (!Exists(source, info)) return Fail(source, errno);
    if (S_ISLNK(info.st_mode)) return CopySymbolicLink(source, destination);
    if (S_ISDIR(info.st_mode)) return CopyFolder(source, destination);
    if (S_ISREG(info.st_mode)) return CopyFile(source, destination);
    leftOut_ << QStringLiteral("%1 (not a file, folder or link)").arg(source);
    return Result::Copied;
}

FileCopier::Result FileCopier::CopySymbolicLink(const QString& source, const QString& destination) {
    std::vector<char> raw(PATH_MAX + 1);
    const ssize_t length = ::readlink(Native(source).constData(), raw.data(), PATH_MAX);
    if (length < 0) return Fail(source, errno);
    const QByteArray pointsTo(raw.data(), length);
    struct stat existing {};
    if (Exists(destination, existing) && !written_.contains(destination)) {
        if (S_ISLNK(existing.st_mode)) {
            const ssize_t had = ::readlink(Native(destination).constData(), raw.data(), PATH_MAX);
            if (had == length && QByteArray(raw.data(), had) == pointsTo) return Result::Copied;
        }
        if (S_ISDIR(existing.st_mode))
            return Fail(destination + QStringLiteral(" is a folder, not a link"));
        if (!MayReplace(source, destination)) return Result::Copied;
    }
    // Made under a free name and renamed into place, which replaces a link without
    // following it.
    int fd = -1;
    const QString temporary = TemporaryBeside(destination, fd);
    if (fd < 0) return Fail(QFileInfo(destination).path(), errno);
    ::close(fd);
    ::unlink(Native(temporary).constData());
    if (::symlink(pointsTo.constData(), Native(temporary).constData()) != 0)
        return Fail(destination, errno);
    if (::rename(Native(temporary).constData(), Native(destination).constData()) != 0) {
        const int err = errno;
        ::unlink(Native(temporary).constData());
        return Fail(destination, err);
    }
    written_.insert(destination);
    return Result::Copied;
}

}  // namespace tavlo
