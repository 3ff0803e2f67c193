/*
 * Replaces, copies and removes files so that a reader finds either the old file or the complete
 * new one under a name. New content goes into a temporary file beside the target, is flushed, and
 * is renamed over the target; then the folder is flushed so that the rename itself survives a
 * crash. AtomicFileWriter takes one file through these steps and remembers its first error, while
 * the free functions build on it or on the same rename helpers. A caller may pass a fault
 * function, which is asked before the main steps and can make them fail.
 */
#include "common/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstring>

namespace tavlo {

namespace {

// Temporary names are the target's name, this marker and six characters, such as
// Data.mdb.tavlo-tmp-a1B2c3. IsAtomicTemporary knows leftovers by this shape, so the two must
// change together.
const char kTempMarker[] = ".tavlo-tmp-";
constexpr int kRandomLetters = 6;  // the XXXXXX of mkstemp

// The errno value the step is to fail with, or 0 to carry on.
int Injected(const FileFaults& faults, FileStep step, const QString& path) {
    return faults ? faults(step, path) : 0;
}

QString ErrnoText(const QString& what, const QString& path, int err) {
    return QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(strerror(err)));
}

// A file step that failed: the cause alone, for the caller's own message to go above it.
Failure Fail(const QString& what, const QString& path, int err) {
    return Failure{{}, ErrnoText(what, path, err)};
}

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

// Rights come from likeFile when one is named, otherwise from the file being replaced. If that
// file cannot be looked up, a secret file gets 0600 and another 0666 less the creation mask: 0644
// for a mask of 022.
mode_t ModeFor(const QString& path, const FileMode& mode) {
    struct stat old;
    const QString like = mode.likeFile.isEmpty() ? path : mode.likeFile;
    if (::stat(Native(like).constData(), &old) == 0) return old.st_mode & 07777;
    return mode.secret ? 0600 : (0666 & ~CreationMask());
}

Done SyncFolderOf(const QString& path, const FileFaults& faults) {
    return SyncFolder(QFileInfo(path).absolutePath(), faults);
}

Done Rename(const QString& from, const QString& to, const FileFaults& faults) {
    if (const int err = Injected(faults, FileStep::Rename, to))
        return Fail(QStringLiteral("Cannot replace"), to, err);
    if (::rename(Native(from).constData(), Native(to).constData()) != 0)
        return Fail(QStringLiteral("Cannot replace"), to, errno);
    return {};
}

// Until the folder is synced, a power cut can undo a rename that has already succeeded.
Done RenameOver(const QString& from, const QString& to, const FileFaults& faults) {
    if (Done renamed = Rename(from, to, faults); !renamed) return renamed;
    return SyncFolderOf(to, faults);
}

// A new name beside target that nobody else uses, for a link that is then renamed.
bool LinkBeside(const QString& source, const QString& target, QString& linked, int& err,
                const FileFaults& faults) {
    // link() refuses a name that exists, so the placeholder must go first. Another process may
    // take the name in that gap; this shows as EEXIST and is tried again with a fresh name. Other
    // errors end the loop at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = Native(target + QLatin1String(kTempMarker)) + "XXXXXX";
        // mkstemp gives a fresh name; the placeholder file it makes is replaced by the link.
        const int fd = ::mkstemp(name.data());
        if (fd < 0) {
            err = errno;
            return false;
        }
        ::close(fd);
        ::unlink(name.constData());
        if (const int injected = Injected(faults, FileStep::Link, target)) {
            err = injected;
            return false;
        }
        if (::link(Native(source).constData(), name.constData()) == 0) {
            linked = QFile::decodeName(name);
            return true;
        }
        if (errno != EEXIST) {
            err = errno;
            return false;
        }
    }
    err = EEXIST;
    return false;
}

}  // namespace

// Read from /proc: umask() itself would change it, for every thread, while it looks.
mode_t CreationMask() {
    // Worked out once and kept, so a later change of the process's mask goes unnoticed here.
    static const mode_t mask = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        // From a line such as "Umask: 0022" the six characters of the label are skipped, the
        // blanks trimmed and the rest read as octal, giving 022.
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("Umask:"))
                    return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
        // Reached only when /proc gave no mask. The mask can then be read only by setting it, so
        // it is put back at once.
        const mode_t old = ::umask(022);
        ::umask(old);
        return old;
    }();
    return mask;
}

Done SyncFile(const QString& path, const FileFaults& faults) {
    if (const int err = Injected(faults, FileStep::Sync, path))
        return Fail(QStringLiteral("Cannot flush"), path, err);
    // Opening for reading is enough to flush what others wrote to the file. O_NONBLOCK keeps the
    // open from waiting for a writer if the path is a named pipe.
    const int fd = ::open(Native(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return Fail(QStringLiteral("Cannot flush"), path, errno);
    const bool ok = ::fsync(fd) == 0;
    // Taken before close(), which may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (!ok) return Fail(QStringLiteral("Cannot flush"), path, err);
    return {};
}

Done SyncFolder(const QString& folder, const FileFaults& faults) {
    if (const int err = Injected(faults, FileStep::SyncFolder, folder))
        return Fail(QStringLiteral("Cannot sync folder"), folder, err);
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return Fail(QStringLiteral("Cannot open folder"), folder, errno);
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync folders
    const int err = errno;
    ::close(fd);
    if (!ok) return Fail(QStringLiteral("Cannot sync folder"), folder, err);
    return {};
}

// A constructor cannot return a failure, so it is recorded and comes out at Write or Commit.
AtomicFileWriter::AtomicFileWriter(const QString& path, const FileMode& mode, FileFaults faults)
    : path_(path), faults_(std::move(faults)), syncLater_(mode.syncLater) {
    const QFileInfo info(path);
    // The temporary lies in the target's own folder because rename cannot cross file systems.
    // mkstemp writes the chosen letters into pattern, which then holds the real name.
    QByteArray pattern = Native(info.absolutePath() + QLatin1Char('/') + info.fileName() +
                                QLatin1String(kTempMarker) + QStringLiteral("XXXXXX"));
    if (const int err = Injected(faults_, FileStep::Create, path)) {
        Fail(ErrnoText(QStringLiteral("Cannot create"), path, err));
        return;
    }
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) {
        Fail(ErrnoText(QStringLiteral("Cannot create"), path, errno));
        return;
    }
    tempPath_ = QFile::decodeName(pattern);
    // mkstemp makes the file private; it gets its final rights before any byte is in it.
    if (::fchmod(fd_, ModeFor(path, mode)) != 0)
        Fail(ErrnoText(QStringLiteral("Cannot set the rights of"), path, errno));
}

// A writer dropped before its commit, or whose commit failed before the rename, takes its
// temporary away and leaves the target as it was.
AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !tempPath_.isEmpty()) ::unlink(Native(tempPath_).constData());
}

// Later errors are often consequences of the first, so only the first is kept. Returning false
// lets callers return the call itself.
bool AtomicFileWriter::Fail(const QString& what) {
    if (error_.isEmpty()) error_ = what;
    return false;
}

bool AtomicFileWriter::Write(const char* data, qsizetype size) {
    if (Failed()) return false;
    if (const int err = Injected(faults_, FileStep::Write, path_))
        return Fail(ErrnoText(QStringLiteral("Cannot write"), path_, err));
    // write() may take fewer bytes than asked: if 4 of 10 are taken, the next round starts 4
    // further on with 6 left. EINTR means none were taken, so the same call is repeated.
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR) continue;
            return Fail(ErrnoText(QStringLiteral("Cannot write"), path_, errno));
        }
        data += written;
        size -= written;
    }
    return true;
}

bool AtomicFileWriter::Commit() {
    // A second call repeats the first one's answer without touching the file.
    if (Failed() || committed_) return !Failed();
    // With syncLater neither the content nor the folder is flushed here; the caller must do both
    // before relying on the file after a crash.
    if (!syncLater_) {
        if (const int err = Injected(faults_, FileStep::Sync, path_))
            return Fail(ErrnoText(QStringLiteral("Cannot flush"), path_, err));
        if (::fsync(fd_) != 0) return Fail(ErrnoText(QStringLiteral("Cannot flush"), path_, errno));
    }
    const int fd = fd_;
    // Cleared before close(), whose descriptor is gone even when it reports an error; otherwise
    // the destructor could close a number that has since been given to another file.
    fd_ = -1;
    if (::close(fd) != 0) return Fail(ErrnoText(QStringLiteral("Cannot close"), path_, errno));
    const Done placed =
        syncLater_ ? Rename(tempPath_, path_, faults_) : RenameOver(tempPath_, path_, faults_);
    if (!placed) {
        // The rename may have happened before the folder sync failed; either way the
        // file under path_ is complete, but report the failure honestly.
        committed_ = !QFileInfo::exists(tempPath_);
        return Fail(placed.Why().cause);
    }
    committed_ = true;
    return true;
}

// What a writer's commit came to.
Done Committed(AtomicFileWriter& writer) {
    if (writer.Commit()) return {};
    return Failure{{}, writer.Error()};
}

Done WriteFileAtomically(const QString& path, const QByteArray& content, const FileMode& mode,
                         const FileFaults& faults) {
    AtomicFileWriter writer(path, mode, faults);
    // The result can be ignored, since the writer keeps the error and Committed reports it.
    writer.Write(content);
    return Committed(writer);
}

Done ReplaceFileAtomically(const QString& finishedPath, const QString& target,
                           const FileFaults& faults) {
    // Whoever wrote the new file chose no rights for it: it takes those of the old one.
    struct stat old;
    // Set before the rename, so the target never appears with other rights. If there is no target
    // yet, the finished file keeps its own.
    if (::stat(Native(target).constData(), &old) == 0 &&
        ::chmod(Native(finishedPath).constData(), old.st_mode & 07777) != 0)
        return Fail(QStringLiteral("Cannot set the rights of"), finishedPath, errno);
    // The content must be on disk before the target's name points to it, or a crash could leave a
    // damaged file there.
    if (Done synced = SyncFile(finishedPath, faults); !synced) return synced;
    return RenameOver(finishedPath, target, faults);
}

Done CopyFileAtomically(const QString& source, const QString& target, const FileFaults& faults) {
    QFile in(source);
    const auto unreadable = [&] {
        return Failure{{}, QStringLiteral("Cannot read %1: %2").arg(source, in.errorString())};
    };
    if (!in.open(QIODevice::ReadOnly)) return unreadable();
    AtomicFileWriter writer(target, FileMode{source, true}, faults);
    QByteArray chunk;
    while (!writer.Failed() && !(chunk = in.read(1 << 20)).isEmpty()) writer.Write(chunk);
    // An empty chunk means either the end or a read error. Without this check a copy cut short
    // would be committed over the target.
    if (in.error() != QFileDevice::NoError) return unreadable();
    return Committed(writer);
}

// A hard link keeps the content without copying it. It is made under a temporary name because
// rename can replace an existing target and link cannot. Both names then share one file, so source
// must later be replaced, not written into, or the kept copy changes too.
Done KeepCopyOf(const QString& source, const QString& target, const FileFaults& faults) {
    QString linked;
    int err = 0;
    if (!LinkBeside(source, target, linked, err, faults)) {
        // File systems without hard links, or a link count at its limit: copy instead.
        if (err == EPERM || err == EOPNOTSUPP || err == EMLINK || err == EXDEV)
            return CopyFileAtomically(source, target, faults);
        return Fail(QStringLiteral("Cannot keep a copy of"), source, err);
    }
    Done kept = RenameOver(linked, target, faults);
    if (!kept) ::unlink(Native(linked).constData());
    return kept;
}

// The finished files must already be flushed, as only folders are synced here. The first failure
// ends the work, and files renamed before it stay in place.
Done PlaceNewFiles(const QList<QPair<QString, QString>>& files, const FileFaults& faults) {
    // Each folder is synced once after all its renames instead of once a file.
    QStringList folders;
    for (const auto& [finished, target] : files) {
        if (Done renamed = Rename(finished, target, faults); !renamed) return renamed;
        const QString folder = QFileInfo(target).absolutePath();
        if (!folders.contains(folder)) folders << folder;
    }
    for (const QString& folder : folders)
        if (Done synced = SyncFolder(folder, faults); !synced) return synced;
    return {};
}

Done RemoveFileDurably(const QString& path, const FileFaults& faults) {
    if (const int err = Injected(faults, FileStep::Remove, path))
        return Fail(QStringLiteral("Cannot remove"), path, err);
    // A file already gone counts as removed, and the folder is still synced so that an earlier
    // removal lasts too.
    if (::unlink(Native(path).constData()) != 0 && errno != ENOENT)
        return Fail(QStringLiteral("Cannot remove"), path, errno);
    return SyncFolderOf(path, faults);
}

bool IsAtomicTemporary(const QString& fileName) {
    const qsizetype at = fileName.lastIndexOf(QLatin1String(kTempMarker));
    if (at <= 0) return false;
    // sizeof counts the closing NUL, hence the 1 less. In Data.mdb.tavlo-tmp-a1B2c3-wal the marker
    // starts at 8 and end is 8 + 11 + 6 = 25, which leaves "-wal".
    const qsizetype end = at + qsizetype(sizeof(kTempMarker) - 1) + kRandomLetters;
    if (fileName.size() < end) return false;
    // SQLite, building a database in such a file, may leave its own side files.
    const QStringView rest = QStringView(fileName).mid(end);
    return rest.isEmpty() || rest == u"-journal" || rest == u"-wal" || rest == u"-shm";
}

// Call this only while no writer is at work in the folder: a name cannot tell a leftover from a
// temporary still in use. Hidden files are listed because a target starting with a dot gives
// hidden temporaries.
void RemoveStaleTemporaries(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (IsAtomicTemporary(name)) QFile::remove(dir.filePath(name));
}

}  // namespace tavlo
