#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "common/AtomicFile.h"
#include "common/Outcome.h"

namespace tavlo {

// Makes a save that touches several files of a package data folder all-or-nothing.
//
// A save first writes every new file beside its target under a staged name of its own
// (each one complete and synced), then writes the commit marker, then puts the files in
// place one by one: where asked, the old file is kept under a backup name (a hard link,
// so the old file never leaves its own name), then the new one is renamed over it. The
// live file is there at every moment. The marker goes last. An interruption before the
// marker leaves the old package (the staged files are dropped by the next writer);
// after it, the next writer finishes the job, and readers already see the new files.
// The marker under its name is the commit point: a failure before it changes nothing,
// one after it leaves the new files committed, never the old ones back.
//
// Only the holder of the package's lock may commit or recover.
class SaveCommit {
  public:
    // One file of the set: its name in the data folder, the name under which the file it
    // replaces is kept (empty: not kept), and a further name it is set aside under, for
    // a reason the name tells (empty: none).
    struct Entry {
        Entry(QString name, QString backup = {}, QString setAside = {})
            : name(std::move(name)), backup(std::move(backup)), setAside(std::move(setAside)) {}
        QString name;
        QString backup;
        QString setAside;
    };

    // What a commit that went through came to: readers see the new files from then on.
    // When putting one of them in place failed, unfinished says why; the next reader or
    // writer finishes the job.
    struct Committed {
        std::optional<Failure> unfinished;
    };

    // faults: what the file steps of the commit meet (none in the program).
    explicit SaveCommit(QString dataFolder, FileFaults faults = {});

    // Where the new content of a file goes before the commit; unique to this save.
    QString StagedPath(const QString& name) const;
    // Commits the staged files. Fails, with nothing changed and the staged files dropped,
    // when the marker cannot be written or a folder stands where a file of the set would
    // go (which no rename could replace).
    Outcome<Committed> Commit(const QList<Entry>& entries);
    // Commits the staged files of a save into a folder that holds none of them yet, so
    // nothing is replaced or kept: each staged file is synced once, the marker written,
    // and the folder synced once for all the renames. An interruption leaves each file
    // whole under its name or not there, and the marker for the next writer to finish.
    // The staged files may have been written unsynced (FileMode::syncLater).
    Outcome<Committed> CommitNew(const QList<Entry>& entries);
    // Drops the staged files of this save.
    void Abandon(const QList<Entry>& entries);

    // Finishes or drops an interrupted save and removes leftovers of atomic writes.
    // Fails, with the cause, when a committed save could not be finished.
    static Done Recover(const QString& dataFolder, const FileFaults& faults = {});
    // The file a reader should read for a name: the staged file of a committed save not
    // yet finished, else the file itself. Changes nothing.
    static QString EffectivePath(const QString& dataFolder, const QString& name);
    // Whether a committed save not yet finished holds a file of that name.
    static bool HasCommittedFile(const QString& dataFolder, const QString& name);
    // A fingerprint of the folder's entries; a reader that finds it changed after
    // reading may have read files of two saves, and reads again.
    static QByteArray FolderStamp(const QString& dataFolder);

  private:
    QString StagedName(const QString& name) const;
    // Writes the marker; fails, the staged files dropped, when it is not left standing.
    Done WriteMarker(const QList<Entry>& entries, const QByteArray& marker);

    QString dataFolder_;
    FileFaults faults_;
    QString token_;
};

// What the person is told after an Unfinished commit, with its cause under it.
QString UnfinishedCommitText(const QString& dataFolder, const QString& cause);

}  // namespace tavlo
