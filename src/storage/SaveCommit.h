#pragma once

#include <QString>
#include <QStringList>

namespace tavlo {

// Makes a save that touches several files of a package data folder all-or-nothing.
//
// A save first writes every new file beside its target as "<name>.tavlo-new" (each one
// complete and synced), then writes the commit marker, then puts the files in place:
// the old file, where asked, becomes its "~" backup, the new one takes its name. The
// marker goes last. An interruption before the marker leaves the old package (the
// staged files are dropped at the next open); after it, the next open finishes the
// renames. A reader that knows nothing of this sees only ordinary package files.
class SaveCommit {
  public:
    // One file of the set: its name in the data folder and whether the file it
    // replaces becomes "~" + name.
    struct Entry {
        QString name;
        bool keepsBackup;
    };

    explicit SaveCommit(QString dataFolder) : dataFolder_(std::move(dataFolder)) {}

    // Where the new content of a file goes before the commit.
    QString StagedPath(const QString& name) const;
    // Commits the staged files; false when the marker cannot be written (nothing
    // changed then) or a rename failed (the next open finishes the job).
    bool Commit(const QList<Entry>& entries, QString* error = nullptr);
    // Drops staged files of a save that did not reach its commit.
    void Abandon(const QList<Entry>& entries);

    // Finishes or drops an interrupted save and removes leftovers of atomic writes.
    // Writes to the folder; call it before loading a package for use.
    static void Recover(const QString& dataFolder);
    // The file a reader should read for a name while an interrupted, committed save
    // is not yet finished (a read-only view of Recover's outcome).
    static QString EffectivePath(const QString& dataFolder, const QString& name);

  private:
    QString dataFolder_;
};

}  // namespace tavlo
