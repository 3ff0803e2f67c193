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

const char kTempMarker[] = ".tavlo-tmp-";
constexpr int kRandomLetters = 6;  // the XXXXXX of mkstemp

int Injected(const FileFaults& faults, FileStep step, const QString& path) {
    return faults ? faults(step, path) : 0;
}

QString ErrnoText(const QString& what, const QString& path, int err) {
    return QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(strerror(err)));
}

bool Fail(QString* error, const QString& what, const QString& path, int err) {
    if (error) *error = ErrnoText(what, path, err);
    return false;
}

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

mode_t ModeFor(const QString& path, const FileMode& mode) {
    struct stat old;
    const QString like = mode.likeFile.isEmpty() ? path : mode.likeFile;
    if (::stat(Native(like).constData(), &old) == 0) return old.st_mode & 07777;
    return mode.secret ? 0600 : (0666 & ~CreationMask());
}

bool SyncFolderOf(const QString& path, QString* error, const FileFaults& faults) {
    return SyncFolder(QFileInfo(path).absolutePath(), error, faults);
}

bool Rename(const QString& from, const QString& to, QString* error, const FileFaults& faults) {
    if (const int err = Injected(faults, FileStep::Rename, to))
        return Fail(error, QStringLiteral("Cannot replace"), to, err);
    if (::rename(Native(from).constData(), Native(to).constData()) != 0)
        return Fail(error, QStringLiteral("Cannot replace"), to, errno);
    return true;
}

bool RenameOver(const QString& from, const QString& to, QString* error, const FileFaults& faults) {
    return Rename(from, to, error, faults) && SyncFolderOf(to, error, faults);
}

// A new name beside target that nobody else uses, for a link that is then renamed.
bool LinkBeside(const QString& source, const QString& target, QString& linked, int& err,
                const FileFaults& faults) {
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
    static const mode_t mask = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("Umask:"))
                    return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
        const mode_t old = ::umask(022);
        ::umask(old);
        return old;
    }();
    return mask;
}

bool SyncFile(const QString& path, QString* error, const FileFaults& faults) {
    if (const int err = Injected(faults, FileStep::Sync, path))
        return Fail(error, QStringLiteral("Cannot flush"), path, err);
    const int fd = ::open(Native(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return Fail(error, QStringLiteral("Cannot flush"), path, errno);
    const bool ok = ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    return ok || Fail(error, QStringLiteral("Cannot flush"), path, err);
}

bool SyncFolder(const QString& folder, QString* error, const FileFaults& faults) {
    if (const int err = Injected(faults, FileStep::SyncFolder, folder))
        return Fail(error, QStringLiteral("Cannot sync folder"), folder, err);
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return Fail(error, QStringLiteral("Cannot open folder"), folder, errno);
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync folders
    const int err = errno;
    ::close(fd);
    return ok || Fail(error, QStringLiteral("Cannot sync folder"), folder, err);
}

AtomicFileWriter::AtomicFileWriter(const QString& path, const FileMode& mode, FileFaults faults)
    : path_(path), faults_(std::move(faults)), syncLater_(mode.syncLater) {
    const QFileInfo info(path);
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

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !tempPath_.isEmpty()) ::unlink(Native(tempPath_).constData());
}

bool AtomicFileWriter::Fail(const QString& what) {
    if (error_.isEmpty()) error_ = what;
    return false;
}

bool AtomicFileWriter::Write(const char* data, qsizetype size) {
    if (Failed()) return false;
    if (const int err = Injected(faults_, FileStep::Write, path_))
        return Fail(ErrnoText(QStringLiteral("Cannot write"), path_, err));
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
    if (Failed() || committed_) return !Failed();
    if (!syncLater_) {
        if (const int err = Injected(faults_, FileStep::Sync, path_))
            return Fail(ErrnoText(QStringLiteral("Cannot flush"), path_, err));
        if (::fsync(fd_) != 0) return Fail(ErrnoText(QStringLiteral("Cannot flush"), path_, errno));
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return Fail(ErrnoText(QStringLiteral("Cannot close"), path_, errno));
    QString error;
    if (!(syncLater_ ? Rename(tempPath_, path_, &error, faults_)
                     : RenameOver(tempPath_, path_, &error, faults_))) {
        // The rename may have happened before the folder sync failed; either way the
        // file under path_ is complete, but report the failure honestly.
        committed_ = !QFileInfo::exists(tempPath_);
        return Fail(error);
    }
    committed_ = true;
    return true;
}

bool WriteFileAtomically(const QString& path, const QByteArray& content, QString* error,
                         const FileMode& mode, const FileFaults& faults) {
    AtomicFileWriter writer(path, mode, faults);
    writer.Write(content);
    const bool ok = writer.Commit();
    if (!ok && error) *error = writer.Error();
    return ok;
}

bool ReplaceFileAtomically(const QString& finishedPath, const QString& target, QString* error,
                           const FileFaults& faults) {
    // Whoever wrote the new file chose no rights for it: it takes those of the old one.
    struct stat old;
    if (::stat(Native(target).constData(), &old) == 0 &&
        ::chmod(Native(finishedPath).constData(), old.st_mode & 07777) != 0)
        return Fail(error, QStringLiteral("Cannot set the rights of"), finishedPath, errno);
    return SyncFile(finishedPath, error, faults) && RenameOver(finishedPath, target, error, faults);
}

bool CopyFileAtomically(const QString& source, const QString& target, QString* error,
                        const FileFaults& faults) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("Cannot read %1: %2").arg(source, in.errorString());
        return false;
    }
    AtomicFileWriter writer(target, FileMode{source, true}, faults);
    QByteArray chunk;
    while (!writer.Failed() && !(chunk = in.read(1 << 20)).isEmpty()) writer.Write(chunk);
    if (in.error() != QFileDevice::NoError) {
        if (error) *error = QStringLiteral("Cannot read %1: %2").arg(source, in.errorString());
        return false;
    }
    const bool ok = writer.Commit();
    if (!ok && error) *error = writer.Error();
    return ok;
}

bool KeepCopyOf(const QString& source, const QString& target, QString* error,
                const FileFaults& faults) {
    QString linked;
    int err = 0;
    if (!LinkBeside(source, target, linked, err, faults)) {
        // File systems without hard links, or a link count at its limit: copy instead.
        if (err == EPERM || err == EOPNOTSUPP || err == EMLINK || err == EXDEV)
            return CopyFileAtomically(source, target, error, faults);
        return Fail(error, QStringLiteral("Cannot keep a copy of"), source, err);
    }
    if (RenameOver(linked, target, error, faults)) return true;
    ::unlink(Native(linked).constData());
    return false;
}

bool PlaceNewFiles(const QList<QPair<QString, QString>>& files, QString* error,
                   const FileFaults& faults) {
    // Each folder is synced once after all its renames instead of once a file.
    QStringList folders;
    for (const auto& [finished, target] : files) {
        if (!Rename(finished, target, error, faults)) return false;
        const QString folder = QFileInfo(target).absolutePath();
        if (!folders.contains(folder)) folders << folder;
    }
    for (const QString& folder : folders)
        if (!SyncFolder(folder, error, faults)) return false;
    return true;
}

bool RemoveFileDurably(const QString& path, QString* error, const FileFaults& faults) {
    if (const int err = Injected(faults, FileStep::Remove, path))
        return Fail(error, QStringLiteral("Cannot remove"), path, err);
    if (::unlink(Native(path).constData()) != 0 && errno != ENOENT)
        return Fail(error, QStringLiteral("Cannot remove"), path, errno);
    return SyncFolderOf(path, error, faults);
}

bool IsAtomicTemporary(const QString& fileName) {
    const qsizetype at = fileName.lastIndexOf(QLatin1String(kTempMarker));
    if (at <= 0) return false;
    const qsizetype end = at + qsizetype(sizeof(kTempMarker) - 1) + kRandomLetters;
    if (fileName.size() < end) return false;
    // SQLite, building a database in such a file, may leave its own side files.
    const QStringView rest = QStringView(fileName).mid(end);
    return rest.isEmpty() || rest == u"-journal" || rest == u"-wal" || rest == u"-shm";
}

void RemoveStaleTemporaries(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (IsAtomicTemporary(name)) QFile::remove(dir.filePath(name));
}

}  // namespace tavlo
