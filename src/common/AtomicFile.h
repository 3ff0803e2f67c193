#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

#include "common/Outcome.h"

namespace tavlo {

// Every file the program rewrites goes through here: a temporary file in the same
// folder, every write checked, fsync, rename over the old file, fsync of the folder.
// A killed process or a power cut leaves the old file or the new one, never half.

enum class FileStep { Create, Write, Sync, Rename, SyncFolder, Link, Remove };

// Faults the caller makes file steps meet, so that tests can stop a write at any step:
// called before each step with the file it is about, an error number (EIO, ENOSPC,
// EXDEV, ...) makes that step fail as the system would, 0 lets it run. The program passes
// none: every step runs.
using FileFaults = std::function<int(FileStep step, const QString& path)>;

// Who may read a file the program writes. A file that replaces another keeps that file's
// mode; a new one is private when it holds a secret (an encrypted package's files), else
// it gets what the umask allows.
struct FileMode {
    QString likeFile;  // the file whose mode is kept; empty: the file being written
    bool secret = false;
    // The writer syncs nothing: the caller makes the file durable later (SyncFile), before
    // it takes a name that anything reads (PlaceNewFiles): until then a crash may leave
    // it short.
    bool syncLater = false;
};

// The process's umask, read without changing it.
mode_t CreationMask();

class AtomicFileWriter {
  public:
    explicit AtomicFileWriter(const QString& path, const FileMode& mode = {},
                              FileFaults faults = {});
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
    FileFaults faults_;
    QString tempPath_;
    bool syncLater_;
    int fd_ = -1;
    bool committed_ = false;
    QString error_;
};

// The functions below fail with the cause alone (the step, the file, the system's error),
// for the caller's own message to go above it.

// Writes the whole content atomically.
Done WriteFileAtomically(const QString& path, const QByteArray& content, const FileMode& mode = {},
                         const FileFaults& faults = {});

// Puts a finished file (written by someone else, e.g. SQLite) in place of target:
// give it target's rights, fsync it, rename it over target, fsync the folder.
Done ReplaceFileAtomically(const QString& finishedPath, const QString& target,
                           const FileFaults& faults = {});

// Copies source over target atomically (the old target survives a failed copy). The copy
// gets the source's mode.
Done CopyFileAtomically(const QString& source, const QString& target,
                        const FileFaults& faults = {});

// Makes target a copy of source while source stays where it is: a hard link (the same
// file, no bytes copied) renamed over target, or a copy where links cannot be made.
Done KeepCopyOf(const QString& source, const QString& target, const FileFaults& faults = {});

// Puts finished files already synced (each pair: the file, its name to be) under names
// where no file stands: every rename, then each folder synced once. After a crash each
// name holds its whole file or nothing.
Done PlaceNewFiles(const QList<QPair<QString, QString>>& files, const FileFaults& faults = {});

// Syncs a file's data to the disk.
Done SyncFile(const QString& path, const FileFaults& faults = {});

// Syncs a folder, so that the entries made or removed in it last.
Done SyncFolder(const QString& folder, const FileFaults& faults = {});

// Removes a file and syncs its folder; a file already gone counts as removed.
Done RemoveFileDurably(const QString& path, const FileFaults& faults = {});

// The temporary files this helper leaves only when killed mid-write.
bool IsAtomicTemporary(const QString& fileName);
// Removes such leftovers from a folder.
void RemoveStaleTemporaries(const QString& folder);

}  // namespace tavlo
