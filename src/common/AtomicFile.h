#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace tavlo {

// Every file the program rewrites goes through here: a temporary file in the same
// folder, every write checked, fsync, rename over the old file, fsync of the folder.
// A killed process or a power cut leaves the old file or the new one, never half.

enum class FileStep { Create, Write, Sync, Rename, SyncFolder };

// Test hook: return true to make that step fail as an I/O error would.
using FileFaultHook = std::function<bool(FileStep step, const QString& path)>;
void SetFileFaultHook(FileFaultHook hook);

class AtomicFileWriter {
  public:
    explicit AtomicFileWriter(const QString& path);
    ~AtomicFileWriter();  // drops the temporary file unless committed
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool Write(const char* data, qsizetype size);
    bool Write(const QByteArray& data) { return Write(data.constData(), data.size()); }
    // Makes the new content the file's. False leaves the old file as it was.
    bool Commit();

    bool Failed() const { return !error_.isEmpty(); }
    const QString& Error() const { return error_; }
    const QString& TemporaryPath() const { return tempPath_; }

  private:
    bool Fail(const QString& what);

    QString path_;
    QString tempPath_;
    int fd_ = -1;
    bool committed_ = false;
    QString error_;
};

// Writes the whole content atomically. On failure returns false and, when asked, why.
bool WriteFileAtomically(const QString& path, const QByteArray& content, QString* error = nullptr);

// Puts a finished file (written by someone else, e.g. SQLite) in place of target:
// fsync it, rename it over target, fsync the folder.
bool ReplaceFileAtomically(const QString& finishedPath, const QString& target,
                           QString* error = nullptr);

// Copies source over target atomically (the old target survives a failed copy).
bool CopyFileAtomically(const QString& source, const QString& target, QString* error = nullptr);

// The temporary files this helper leaves only when killed mid-write.
bool IsAtomicTemporary(const QString& fileName);
// Removes such leftovers from a folder.
void RemoveStaleTemporaries(const QString& folder);

}  // namespace tavlo
