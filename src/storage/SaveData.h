#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "common/AtomicFile.h"
#include "common/Notice.h"
#include "model/NodeTree.h"
#include "storage/OperateInfo.h"
#include "storage/SaveCommit.h"
#include "storage/StorageOptions.h"

namespace tavlo {

// Writes the main tree into a data package folder: every link into table Data of
// Data.mdb, the outline into TData.fam, and operateinfo with the histories. A save keeps
// the Data.mdb and TData.fam it replaces as ~Data.mdb and ~TData.fam.
//
// The three files change together or not at all: each is written complete beside its
// target first, and only then are they put in place (see SaveCommit). The save holds the
// package's lock throughout. A failure leaves the package as it was and returns "Data
// Save Erro!" with the cause under it. A failure after the commit point is no failure of
// the save, which readers already see: it succeeds, and tells the person itself (its
// callers pass on what failed saves tell) that the next writer finishes the job.
class TQvSaveData {
  public:
    // Where the tree comes from: the folder it was loaded from or last saved to (empty
    // after New), whose files a save elsewhere starts from; the package's password; its
    // histories (none: operateinfo holds the folder entry alone, as an export's does).
    struct Source {
        Source(QString folder = {}, QString password = {},
               const TQvsaveOperateInfo* histories = nullptr)
            : folder(std::move(folder)), password(std::move(password)), histories(histories) {}
        QString folder;
        QString password;
        const TQvsaveOperateInfo* histories;
    };

    // options: the key cost of an encrypted package, the faults the file steps meet.
    TQvSaveData(TNodeTree& tree, const QString& targetFolder, const Source& source,
                StorageOptions options = {});
    ~TQvSaveData();

    // After a load that fell back to the backups the main files may be damaged: the
    // save keeps the good backups as they are and sets the files it replaces aside as
    // "<name>.damaged-<date>-<time>", since they may hold the newest links.
    void KeepBackups(bool keep) { keepBackups_ = keep; }
    // The load found this many links that belong to no node of the outline. The save,
    // which cannot write them, goes on only when agree says so for the question, and sets
    // the files it replaces aside as "<name>.unmatched-<date>-<time>" besides keeping
    // them as the backups.
    void DropsUnmatchedLinks(qint64 count, std::function<bool(const QString& question)> agree) {
        unmatchedLinks_ = count;
        agreeToDrop_ = std::move(agree);
    }

    // Shows the progress of writing the links to the person; by default nobody sees it.
    void ShowsProgressTo(PersonInterface& person) { progress_ = &person; }

    // Whether the target is the folder the tree comes from.
    bool InPlace() const { return inPlace_; }
    // True when the whole package was written (also when finishing its last steps was
    // left to the next writer, which Told() then warns of).
    bool WritePackage();
    // What the save reports, for the person: why it failed, or a warning with a save.
    const Notices& Told() const { return notices_; }

  private:
    Outcome<SaveCommit::Committed> Write();
    bool AgreesToDropLinks() const;
    QList<SaveCommit::Entry> Entries() const;
    Done SaveLinks(SaveCommit& commit);
    Done SaveOutline(SaveCommit& commit);
    Done SaveOperateInfo(SaveCommit& commit);
    Done HasDatabaseToStartFrom();
    // Commits the staged files: into a folder that holds none of them yet, with fewer
    // syncs, as there is nothing to replace (madeFolders: the folders this save made).
    Outcome<SaveCommit::Committed> Commit(SaveCommit& commit,
                                          const QList<SaveCommit::Entry>& entries,
                                          const QStringList& madeFolders);
    QString FileName(const QString& name) const;
    FileMode ModeOf(const QString& name) const;

    TNodeTree& tree_;
    QString targetFolder_;
    QString dataFolder_;
    QString openFolder_;
    bool inPlace_;
    QString password_;
    const TQvsaveOperateInfo* histories_;
    StorageOptions options_;
    PersonInterface* progress_ = nullptr;
    bool keepBackups_ = false;
    qint64 unmatchedLinks_ = 0;
    std::function<bool(const QString&)> agreeToDrop_;
    Notices notices_;
    bool encrypted_ = false;
    bool newFiles_ = false;  // none of the package's files is there yet
};

}  // namespace tavlo
