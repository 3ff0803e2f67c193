/*
 * Copies a file, folder or symbolic link to a place below a base folder and records what it put
 * there. Copy checks both paths and picks CopyFile, CopyFolder or CopySymbolicLink; CopyFolder
 * passes its entries to CopyEntry, which leads back to the same three. EnterFolder keeps the
 * current destination folder open in into_, and names are then resolved against that descriptor.
 * written_ holds what this copier placed, so a later copy to the same destination replaces it
 * without a question, while made_ and replaced_ tell new entries from replaced ones. RemoveMade
 * can later take a made_ list back out.
 */
#include "exchange/FileCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "common/FolderPath.h"
#include "exchange/FolderBelow.h"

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

// Owns one file descriptor and closes it at the end of its scope, so early returns need no close
// of their own. Copying is ruled out because two owners would close the same number twice; -1
// stands for nothing to close.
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
    // One read may give fewer bytes than asked before the end, so it loops until the buffer is
    // full. SameContent depends on this to compare equal stretches.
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

// Whether the file a holds the bytes of the file called name in the open folder.
bool SameContent(const QString& a, int folder, const QString& name) {
    const Descriptor first(::open(Native(a).constData(), O_RDONLY | O_CLOEXEC));
    const Descriptor second(
        ::openat(folder, Native(name).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (first.Get() < 0 || second.Get() < 0) return false;
    std::vector<char> left(1 << 16), right(1 << 16);
    // Two equal files of 100000 bytes are compared as 65536 bytes, then 34464, then 0, which gives
    // true. A different length shows as n != m in the round where one file runs short.
    for (;;) {
        const ssize_t n = ReadFull(first.Get(), left.data(), left.size());
        const ssize_t m = ReadFull(second.Get(), right.data(), right.size());
        if (n < 0 || n != m) return false;
        if (n == 0) return true;
        if (std::memcmp(left.data(), right.data(), static_cast<size_t>(n)) != 0) return false;
    }
}

// Reads the names into a list and closes the folder before returning, so open descriptors do not
// add up as the caller goes deeper. err tells an empty folder (0) from one that could not be
// opened (its errno).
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

// A path holding a NUL names no file: the system would see only the part before it.
bool HoldsNul(const QString& path) {
    return path.contains(QChar(0));
}

// The path without its trailing separators, so that a link at its end is seen as one.
QString WithoutTrailingSlashes(QString path) {
    while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
    return path;
}

// Creates the link under a random name in the open folder. A name already taken gives EEXIST and
// another try, up to 100; another error ends the loop. On an empty result the caller reads errno
// for its message.
QString FreeLinkName(int folder, const QByteArray& pointsTo) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name =
            QStringLiteral(".tavlo-link-%1").arg(QRandomGenerator::global()->generate(), 0, 36);
        if (::symlinkat(pointsTo.constData(), folder, Native(name).constData()) == 0) return name;
        if (errno != EEXIST) break;
    }
    return {};
}

// Whether a piece of a copy went through whole, so the copy goes on.
bool Finished(const Outcome<FileCopier::Result>& result) {
    return result && *result == FileCopier::Result::Copied;
}

}  // namespace

FileCopier::FileCopier(const QString& base, PersonInterface& person,
                       std::function<bool()> breakRequested,
                       std::function<void(qint64 done)> progress, PendingFileLimit limit)
    : base_(QDir::cleanPath(QFileInfo(base).absoluteFilePath())),
      person_(person),
      breakRequested_(std::move(breakRequested)),
      progress_(std::move(progress)),
      pendingWay_(limit) {}

FileCopier::~FileCopier() {
    LeaveFolder();
}

// Adds up the sizes of regular files, the measure done_ advances by. Links count 0 and are not
// followed, so a link back to a parent folder cannot make the walk endless. A folder that cannot
// be read adds nothing.
qint64 FileCopier::SizeOf(const QString& path) {
    struct stat info {};
    if (HoldsNul(path) || !Exists(WithoutTrailingSlashes(path), info)) return 0;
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

Failure FileCopier::Fail(const QString& what, int err) {
    return Fail(Failure{{}, err ? what + QStringLiteral(": ") + SystemError(err) : what});
}

Failure FileCopier::Fail(const QString& what, const Failure& system) {
    return Fail(Failure{{}, what + QStringLiteral(": ") + system.cause});
}

Failure FileCopier::Fail(Failure failure) {
    // A retry finds the folder anew, as whatever failed may have been mended meanwhile.
    LeaveFolder();
    return failure;
}

// isFile says what the caller expects, and CopyFile and CopyFolder fail when the source is
// something else. A symbolic link is copied as a link whichever was expected.
Outcome<FileCopier::Result> FileCopier::Copy(const QString& source, const QString& destination,
                                             bool isFile) {
    if (HoldsNul(source) || HoldsNul(destination))
        return Fail(source + QStringLiteral(" holds a NUL character, so it names no file"));
    const QString from = WithoutTrailingSlashes(source);
    // Cleaned first, so that with base /t a destination such as /t/a/../../x is seen as /x,
    // outside. Empty parts mean the base itself, which is refused too.
    const QString to = QDir::cleanPath(destination);
    QStringList parts;
    if (!PartsBelow(base_, to, parts) || parts.isEmpty())
        return Fail(to + QStringLiteral(" lies outside ") + base_);
    struct stat info {};
    if (!Exists(from, info)) return Fail(from, errno);
    if (S_ISLNK(info.st_mode)) return CopySymbolicLink(from, to);
    return isFile ? CopyFile(from, to) : CopyFolder(from, to);
}

Done FileCopier::EnterFolder(const QString& folder, mode_t mode) {
    if (into_.fd >= 0 && into_.path == folder) return {};
    LeaveFolder();
    QStringList parts;
    if (!PartsBelow(base_, folder, parts))
        return Fail(folder + QStringLiteral(" lies outside ") + base_);
    // OpenFolderBelow adds the folders it makes to made_, so those from madeBefore on are new.
    // They enter written_ even when the call fails, so a retry knows them as its own.
    const qsizetype madeBefore = made_.size();
    const Outcome<int> fd = OpenFolderBelow(base_, parts, true, mode, &made_);
    for (qsizetype i = madeBefore; i < made_.size(); ++i) written_.insert(made_[i]);
    if (!fd) return Fail(fd.Why());
    into_ = {folder, *fd, written_.contains(folder)};
    return {};
}

void FileCopier::Placed(const QString& destination, bool replacedAnother) {
    // The first placing decides the list: a file made here and then copied again stays in made_,
    // so RemoveMade still removes it, and does not turn up in replaced_.
    if (written_.contains(destination)) return;
    written_.insert(destination);
    (replacedAnother ? replaced_ : made_) << destination;
}

void FileCopier::LeaveFolder() {
    if (into_.fd >= 0) ::close(into_.fd);
    into_ = {};
}

// No is the default answer, and a kept file is noted in leftOut_. The callers then report Copied,
// which lets the rest of a folder go on.
bool FileCopier::MayReplace(const QString& source, const QString& destination) {
    const QString question =
        QStringLiteral("%1 already exists and is not a copy of %2.\nReplace it?")
            .arg(destination, source);
    if (person_.Ask(question, PersonInterface::Icon::Warning,
                    PersonInterface::Yes | PersonInterface::No,
                    PersonInterface::No) == PersonInterface::Yes)
        return true;
    leftOut_
        << QStringLiteral("%1 (kept the different file already at %2)").arg(source, destination);
    return false;
}

Outcome<FileCopier::Result> FileCopier::CopyFile(const QString& source,
                                                 const QString& destination) {
    // O_NONBLOCK keeps the open from waiting for a writer if the source is a named pipe, and
    // O_NOFOLLOW makes it fail if the path is a link by now. The type is then checked on the open
    // descriptor, so it holds for the file that is read.
    const Descriptor from(
        ::open(Native(source).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    struct stat info {};
    if (from.Get() < 0) return Fail(source, errno);
    if (::fstat(from.Get(), &info) != 0) return Fail(source, errno);
    if (!S_ISREG(info.st_mode)) return Fail(source + QStringLiteral(" is not a regular file"));
    const QFileInfo target(destination);
    if (Done entered = EnterFolder(target.path()); !entered) return entered.Why();
    const QString name = target.fileName();
    bool replace = written_.contains(destination);
    struct stat existing {};
    // A folder this copier made holds only what it wrote, so there is nothing to look for.
    if (!replace && !into_.madeHere &&
        ::fstatat(into_.fd, Native(name).constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(existing.st_mode))
            return Fail(destination + QStringLiteral(" is a folder, not a file"));
        if (S_ISREG(existing.st_mode) && existing.st_size == info.st_size &&
            SameContent(source, into_.fd, name)) {
            // Equal content already in place moves the progress by its full size, but is not
            // recorded as made, so RemoveMade leaves it alone.
            done_ += info.st_size;
            progress_(done_);
            return Result::Copied;
        }
        if (!MayReplace(source, destination)) return Result::Copied;
        replace = true;
    }
    // The bytes go to a pending file, put in place only after CopyBytes has finished. A Break or
    // an error returns before PutInPlace and Placed, so a partial copy is not recorded. The mask
    // keeps the permission bits: 0100644 gives 0644.
    Outcome<PendingFile> copy =
        PendingFile::Make(into_.fd, into_.path, name, info.st_mode & 07777, replace, pendingWay_);
    if (!copy) return Fail(into_.path, copy.Why());
    Outcome<Result> result = CopyBytes(from.Get(), copy->Fd(), source);
    if (!Finished(result)) return result;
    if (Done placed = copy->PutInPlace(); !placed) return Fail(destination, placed.Why());
    Placed(destination, replace);
    return result;
}

Outcome<FileCopier::Result> FileCopier::CopyBytes(int from, int to, const QString& source) {
    // The kernel copies within a file system without the bytes passing through here.
    // Across file systems it declines, and for files whose size the system makes up
    // (those of /proc) it may copy nothing, so an end it reports before any byte is
    // confirmed by a read.
    bool inKernel = true;
    bool copiedAny = false;
    for (;;) {
        ssize_t n = 0;
        if (inKernel) {
            // Null offsets advance both descriptors' own positions, so if the kernel gives up
            // midway the read below goes on at the next byte. A file of 2.5 MiB takes 1048576,
            // 1048576 and 524288 bytes when the calls copy as much as they can, and the fourth
            // returns 0 with copiedAny set.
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
        // Asked after the last chunk as well, so a Break seen there gives Broken and the file is
        // not put in place.
        if (breakRequested_()) return Result::Broken;
    }
}

Outcome<FileCopier::Result> FileCopier::CopyFolder(const QString& source,
                                                   const QString& destination) {
    struct stat info {};
    if (!Exists(source, info)) return Fail(source, errno);
    if (!S_ISDIR(info.st_mode)) return Fail(source + QStringLiteral(" is not a folder"));
    // Entered before the entries are listed, so an empty folder is made as well, with the source's
    // permission bits passed on for it.
    if (Done entered = EnterFolder(destination, info.st_mode & 07777); !entered)
        return entered.Why();
    int err = 0;
    const std::vector<QString> names = EntriesOf(source, err);
    if (err) return Fail(source, err);
    for (const QString& name : names) {
        // Between entries too: a folder of many small files has few chunks.
        if (breakRequested_()) return Result::Broken;
        Outcome<Result> result = CopyEntry(JoinPath(source, name), JoinPath(destination, name));
        if (!Finished(result)) return result;
    }
    return Result::Copied;
}

Outcome<FileCopier::Result> FileCopier::CopyEntry(const QString& source,
                                                  const QString& destination) {
    struct stat info {};
    if (!Exists(source, info)) return Fail(source, errno);
    if (S_ISLNK(info.st_mode)) return CopySymbolicLink(source, destination);
    if (S_ISDIR(info.st_mode)) return CopyFolder(source, destination);
    if (S_ISREG(info.st_mode)) return CopyFile(source, destination);
    leftOut_ << QStringLiteral("%1 (not a file, folder or link)").arg(source);
    return Result::Copied;
}

Outcome<FileCopier::Result> FileCopier::CopySymbolicLink(const QString& source,
                                                         const QString& destination) {
    std::vector<char> raw(PATH_MAX + 1);
    const ssize_t length = ::readlink(Native(source).constData(), raw.data(), PATH_MAX);
    if (length < 0) return Fail(source, errno);
    // readlink adds no closing NUL, so the length it returns marks the end. The text is copied
    // unchanged, so a relative target is then looked up from the link's new folder.
    const QByteArray pointsTo(raw.data(), length);
    const QFileInfo target(destination);
    if (Done entered = EnterFolder(target.path()); !entered) return entered.Why();
    const QByteArray name = Native(target.fileName());
    const QString placed = target.filePath();
    bool replace = false;
    struct stat existing {};
    if (!written_.contains(placed) &&
        ::fstatat(into_.fd, name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(existing.st_mode)) {
            const ssize_t had = ::readlinkat(into_.fd, name.constData(), raw.data(), PATH_MAX);
            // Comparing lengths first also covers a failed readlinkat: its -1 cannot equal length,
            // so no array is built from it.
            if (had == length && QByteArray(raw.data(), had) == pointsTo) return Result::Copied;
        }
        if (S_ISDIR(existing.st_mode))
            return Fail(placed + QStringLiteral(" is a folder, not a link"));
        if (!MayReplace(source, placed)) return Result::Copied;
        replace = true;
    }
    // Made under a free name and renamed into place, which replaces a link without
    // following it.
    const QString temporary = FreeLinkName(into_.fd, pointsTo);
    if (temporary.isEmpty()) return Fail(placed, errno);
    if (::renameat(into_.fd, Native(temporary).constData(), into_.fd, name.constData()) != 0) {
        // Kept before unlinkat, which may overwrite errno.
        const int err = errno;
        ::unlinkat(into_.fd, Native(temporary).constData(), 0);
        return Fail(placed, err);
    }
    Placed(placed, replace);
    return Result::Copied;
}

QStringList FileCopier::RemoveMade(const QString& base, const QStringList& made) {
    QStringList left;
    // Backwards, because a folder is listed before what was made inside it: with a, a/b and
    // a/b/c.txt the file goes first, then b, then a.
    for (auto it = made.crbegin(); it != made.crend(); ++it) {
        QStringList parts;
        if (!PartsBelow(base, *it, parts) || parts.isEmpty()) continue;
        const QByteArray name = Native(parts.takeLast());
        const Outcome<int> opened = OpenFolderBelow(base, parts, false, 0, nullptr);
        if (!opened) {
            left << QStringLiteral("%1 (%2)").arg(*it, opened.Why().Text());
            continue;
        }
        const Descriptor folder(*opened);
        struct stat info {};
        if (::fstatat(folder.Get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // AT_REMOVEDIR takes only an empty folder, so one that has gained other files stays and is
        // listed with the reason.
        const int flags = S_ISDIR(info.st_mode) ? AT_REMOVEDIR : 0;
        if (::unlinkat(folder.Get(), name.constData(), flags) != 0)
            left << QStringLiteral("%1 (%2)").arg(*it, SystemError(errno));
    }
    return left;
}

}  // namespace tavlo
