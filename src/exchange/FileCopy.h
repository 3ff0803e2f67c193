#pragma once

#include <sys/types.h>

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "common/Outcome.h"
#include "common/PersonInterface.h"
#include "exchange/PendingFile.h"

namespace tavlo {

// Copies linked files and folders for export and import, in chunks, so that progress
// moves by bytes and a Break is seen between chunks, also in the middle of a large file.
//
// Every copy lands inside one base folder, reached from the base one folder at a time
// without following a symbolic link: a link planted among the destination folders, or
// one an earlier copy recreated, is never written through. A source that is a symbolic
// link, whether the linked path itself or an entry inside a copied folder, is recreated
// as a link, never followed.
//
// Each file takes its name only when complete (PendingFile), so a destination is never
// left half written. A file this copier did not write in this run is replaced only when
// the person agrees (an identical one counts as copied); what is left out that way, and
// what cannot be copied at all inside a folder (devices, sockets, pipes), is listed in
// LeftOut.
class FileCopier {
  public:
    // How a copy that did not fail ended: done, or stopped by a Break.
    enum class Result { Copied, Broken };

    // base: the folder the destinations lie in; person: who is asked before a different
    // file is replaced. breakRequested is read between chunks; progress gets the bytes
    // done so far. limit: files are written as on a system that offers less (tests).
    FileCopier(const QString& base, PersonInterface& person, std::function<bool()> breakRequested,
               std::function<void(qint64 done)> progress,
               PendingFileLimit limit = PendingFileLimit::None);
    ~FileCopier();
    FileCopier(const FileCopier&) = delete;
    FileCopier& operator=(const FileCopier&) = delete;

    // The bytes a copy of the file or folder would write, symbolic links not followed.
    static qint64 SizeOf(const QString& path);

    // Copies a file, a folder (with everything in it) or a symbolic link to destination,
    // making the folders above it; the failure's cause names the file and the system's
    // error.
    Outcome<Result> Copy(const QString& source, const QString& destination, bool isFile);

    // Items inside the copies that were not copied, each with why.
    const QStringList& LeftOut() const { return leftOut_; }
    // What this copier made where nothing stood, files, links and folders, each after
    // the folder that holds it.
    const QStringList& Made() const { return made_; }
    // Files and links it put in the place of others, with the person's consent.
    const QStringList& Replaced() const { return replaced_; }

    // Removes what Made() listed under base, last made first, a folder only when it is
    // empty by then; gives what could not be removed, each with why.
    static QStringList RemoveMade(const QString& base, const QStringList& made);

  private:
    Outcome<Result> CopyFile(const QString& source, const QString& destination);
    Outcome<Result> CopyFolder(const QString& source, const QString& destination);
    Outcome<Result> CopyEntry(const QString& source, const QString& destination);
    Outcome<Result> CopySymbolicLink(const QString& source, const QString& destination);
    Outcome<Result> CopyBytes(int from, int to, const QString& source);
    // Whether an existing destination may be replaced; false after noting what was kept.
    bool MayReplace(const QString& source, const QString& destination);
    // The failure of what was being copied, with the system's error when there is one.
    Failure Fail(const QString& what, int err = 0);
    Failure Fail(const QString& what, const Failure& system);
    Failure Fail(Failure failure);
    // Opens the folder that entries are copied into next, making what is missing of it
    // (the folder itself with mode).
    Done EnterFolder(const QString& folder, mode_t mode = 0777);
    void LeaveFolder();
    // Notes an entry put in place: made where nothing stood, or replacing another.
    void Placed(const QString& destination, bool replacedAnother);

    // The folder files go into, open while copies land there one after another, so each
    // file's name is found from it instead of from the root.
    struct Folder {
        QString path;
        int fd = -1;
        bool madeHere = false;  // made by this copier: holds only what it wrote
    };

    QString base_;
    PersonInterface& person_;
    std::function<bool()> breakRequested_;
    std::function<void(qint64)> progress_;
    PendingFileWay pendingWay_;
    qint64 done_ = 0;
    QSet<QString> written_;  // destinations this copier wrote
    QStringList made_;
    QStringList replaced_;
    Folder into_;
    std::unique_ptr<char[]> buffer_;  // for copies the kernel does not make itself
    QStringList leftOut_;
};

}  // namespace tavlo
