#include "common/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace tavlo {

namespace {

FileFaultHook faultHook;
const char kTempMarker[] = ".tavlo-tmp-";

bool Injected(FileStep step, const QString& path) {
    return faultHook && faultHook(step, path);
}

QString ErrnoText(const QString& what, const QString& path, int err) {
    return QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(strerror(err)));
}

bool SyncFolderOf(const QString& path, QString* error) {
    const QString folder = QFileInfo(path).absolutePath();
    if (Injected(FileStep::SyncFolder, folder)) {
        if (error) *error = ErrnoText(QStringLiteral("Cannot sync folder"), folder, EIO);
        return false;
    }
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        if (error) *error = ErrnoText(QStringLiteral("Cannot open folder"), folder, errno);
        return false;
    }
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync folders
    const int err = errno;
    ::close(fd);
    if (!ok && error) *error = ErrnoText(QStringLiteral("Cannot sync folder"), folder, err);
    return ok;
}

bool RenameOver(const QString& from, const QString& to, QString* error) {
    if (Injected(FileStep::Rename, to)) {
        if (error) *error = ErrnoText(QStringLiteral("Cannot replace"), to, EIO);
        return false;
    }
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        if (error) *error = ErrnoText(QStringLiteral("Cannot replace"), to, errno);
        return false;
    }
    return SyncFolderOf(to, error);
}

}  // namespace

void SetFileFaultHook(FileFaultHook hook) {
    faultHook = std::move(hook);
}

AtomicFileWriter::AtomicFileWriter(const QString& path) : path_(path) {
    const QFileInfo info(path);
    QByteArray pattern =
        QFile::encodeName(info.absolutePath() + QLatin1Char('/') + info.fileName() +
                          QLatin1String(kTempMarker) + QStringLiteral("XXXXXX"));
    if (Injected(FileStep::Create, path)) {
        Fail(ErrnoText(QStringLiteral("Cannot create"), path, EIO));
        return;
    }
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) {
        Fail(ErrnoText(QStringLiteral("Cannot create"), path, errno));
        return;
    }
    tempPath_ = QFile::decodeName(pattern);
    // mkstemp makes the file private; a rewritten file keeps the old file's rights.
    struct stat old;
    const mode_t mode =
        ::stat(QFile::encodeName(path).constData(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    ::fchmod(fd_, mode);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !tempPath_.isEmpty()) ::unlink(QFile::encodeName(tempPath_).constData());
}

bool AtomicFileWriter::Fail(const QString& what) {
    if (error_.isEmpty()) error_ = what;
    return false;
}

bool AtomicFileWriter::Write(const char* data, qsizetype size) {
    if (Failed()) return false;
    if (Injected(FileStep::Write, path_)) return Fail(ErrnoText("Cannot write", path_, ENOSPC));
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
    if (Injected(FileStep::Sync, path_)) return Fail(ErrnoText("Cannot flush", path_, EIO));
    if (::fsync(fd_) != 0) return Fail(ErrnoText(QStringLiteral("Cannot flush"), path_, errno));
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return Fail(ErrnoText(QStringLiteral("Cannot close"), path_, errno));
    QString error;
    if (!RenameOver(tempPath_, path_, &error)) {
        // The rename may have happened before the folder sync failed; either way the
        // file under path_ is complete, but report the failure honestly.
        committed_ = !QFileInfo::exists(tempPath_);
        return Fail(error);
    }
    committed_ = true;
    return true;
}

bool WriteFileAtomically(const QString& path, const QByteArray& content, QString* error) {
    AtomicFileWriter writer(path);
    writer.Write(content);
    const bool ok = writer.Commit();
    if (!ok && error) *error = writer.Error();
    return ok;
}

bool ReplaceFileAtomically(const QString& finishedPath, const QString& target, QString* error) {
    if (Injected(FileStep::Sync, target)) {
        if (error) *error = ErrnoText(QStringLiteral("Cannot flush"), target, EIO);
        return false;
    }
    const int fd = ::open(QFile::encodeName(finishedPath).constData(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0) {
        const int err = errno;
        if (fd >= 0) ::close(fd);
        if (error) *error = ErrnoText(QStringLiteral("Cannot flush"), finishedPath, err);
        return false;
    }
    ::close(fd);
    return RenameOver(finishedPath, target, error);
}

bool CopyFileAtomically(const QString& source, const QString& target, QString* error) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("Cannot read %1: %2").arg(source, in.errorString());
        return false;
    }
    AtomicFileWriter writer(target);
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

bool IsAtomicTemporary(const QString& fileName) {
    const qsizetype at = fileName.lastIndexOf(QLatin1String(kTempMarker));
    if (at <= 0) return false;
    // SQLite, building a database in such a file, may leave its own side files.
    const QStringView rest = QStringView(fileName).mid(at + qsizetype(sizeof(kTempMarker) - 1) + 6);
    return fileName.size() >= at + qsizetype(sizeof(kTempMarker) - 1) + 6 &&
           (rest.isEmpty() || rest == u"-journal" || rest == u"-wal" || rest == u"-shm");
}

void RemoveStaleTemporaries(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (IsAtomicTemporary(name)) QFile::remove(dir.filePath(name));
}

}  // namespace tavlo
