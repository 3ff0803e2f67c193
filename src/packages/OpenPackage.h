#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "common/Notice.h"
#include "common/Subscribers.h"
#include "model/NodeRef.h"
#include "model/NodeTree.h"
#include "model/TreeSelection.h"
#include "model/UndoJournal.h"
#include "packages/OpenPackageLock.h"
#include "packages/PackageLoad.h"
#include "packages/SaveInPlaceGuard.h"
#include "storage/Databasecompact.h"
#include "storage/OperateInfo.h"
#include "storage/StorageOptions.h"

namespace tavlo {

// A data package in memory: its tree with the Bookmark and Recycle Bin, the undo journal of
// that tree, the node selected in it, the folder it was loaded from or saved to (empty for a
// new package), its password, its histories, what its load found that the next save must
// know, whether it has unsaved changes, and the lock that keeps other programs out while it
// is open. Those who show it subscribe to its changes. The program owns the one it shows; another
// one can be loaded and saved beside it.
class OpenPackage {
  public:
    OpenPackage();
    ~OpenPackage();
    OpenPackage(const OpenPackage&) = delete;
    OpenPackage& operator=(const OpenPackage&) = delete;

    TNodeTree& Tree() { return tree_; }
    const TNodeTree& Tree() const { return tree_; }
    TNode* RecycleBin() const { return recycleBin_.Get(); }
    TNode* Bookmark() const { return bookmark_.Get(); }
    // The edits of this tree that undo can revert; emptied whenever the tree is replaced.
    TUndoJournal& Journal() { return journal_; }
    const TUndoJournal& Journal() const { return journal_; }

    // The node selected in the tree; none once it leaves the tree or the tree is replaced.
    TNode* Selected() const { return selection_.Selected(); }
    void Select(TNode* node) { selection_.Select(node); }

    const QString& Folder() const { return folder_; }
    // Keeps the folder without one trailing separator and tells the subscribers.
    void SetFolder(const QString& folder);
    Subscription OnFolderChanged(std::function<void(const QString& folder)> listener) {
        return folderChanged_.Add(std::move(listener));
    }

    // A copy of the password; empty for none.
    QString Password() const;
    // Replaces the password; the old one is wiped from memory.
    void SetPassword(const QString& password);

    TQvsaveOperateInfo& Histories() { return histories_; }
    const TQvsaveOperateInfo& Histories() const { return histories_; }

    bool IsModified() const { return modified_; }
    void SetModified(bool modified);
    // Whether Save is offered: while the package has unsaved changes, and for a new
    // package until it is first saved, since a new tree may be saved at once. The
    // subscribers hear it each time the modified flag is set (also when it stays as it
    // was) and when a new package starts.
    bool SaveOffered() const { return modified_ || unsavedNew_; }
    Subscription OnSaveOffered(std::function<void(bool offered)> listener) {
        return saveOffered_.Add(std::move(listener));
    }

    // From now on the package holds the lock of the package it has open, so that no other
    // program writes it meanwhile: a load that may write takes it before it reads, a save
    // takes that of the folder it wrote, a new package lets it go. A package that another
    // program holds is waited for as wait shows (see OpenPackageLock); without a wait it
    // is refused: the load fails, saying who holds it, and the package stays as it was.
    // Without this a package holds no lock between its loads and saves (a reader, a
    // package written beside the one shown).
    void HoldWhileOpen(OpenPackageLock::Wait wait = {});
    // Lets the lock go and holds none from now on.
    void StopHolding() { lock_.reset(); }
    bool HoldsLock() const { return lock_ && lock_->Holds(); }

    // What has been written since the package was opened, for compaction at exit.
    WrittenDatabases Written() const { return written_; }
    void SetScratchUsed() { written_.scratch = true; }

    // A new package: no folder, password, histories, journal or changes, and a tree that holds
    // only its Bookmark and Recycle Bin.
    void StartNew();

    // The one way a package is opened. Forgets what was held (the journal too), takes the folder
    // and the password, loads the tree (a folder without package files is a new, empty package) in
    // sibling order (or as stored, for a reader that needs no order), and, unless the load may not
    // write (a reader), reads the histories. Whatever happened, the tree ends with its special
    // nodes. A load from the backups leaves the package modified, so that Save writes
    // the package's files anew. A load that failed leaves what it could read, which the
    // first save in place writes only when its decision agrees. A package held while open
    // is locked first (see HoldWhileOpen). The load's notices are in
    // the result for the caller to tell.
    struct Loaded {
        PackageLoad load;
        Notices told;
        bool Failed() const { return load.outcome == TQvLoadData::Outcome::Failed; }
    };
    enum class Order { Siblings, AsStored };
    Loaded Load(const QString& folder, const QString& password, TQvLoadData::Options options = {},
                Order order = Order::Siblings);

    // Writes the package into targetFolder: in place when it is the package's own folder,
    // where the files the load found damaged are kept aside and links that no node took
    // are dropped only when agree does. In place, agree is asked first when another
    // program has written the package since it was read or last saved, and when the load
    // left part of it out; No saves nothing. Without agree, nothing is agreed to. A package written
    // elsewhere takes that folder as its own (and its lock, see HoldWhileOpen). Success clears the
    // modified flag. told receives what the save reports: why it failed, or a warning with a save.
    // options: what the writes meet (the defaults in the program); progress: who sees the
    // save's progress, none: nobody.
    bool Save(const QString& targetFolder, const PackageDecision& agree, Notices& told,
              const StorageOptions& options = {}, PersonInterface* progress = nullptr);
    // The package's files on disk are this program's own again, after it wrote them
    // other than by Save (a password change).
    void TakeFilesOnDiskAsRead() { guard_.Matches(folder_); }
    // Whether the package's files on disk are still those it was read from or last saved as.
    bool FilesOnDiskAsRead() const { return guard_.Unchanged(folder_); }

  private:
    void Forget();
    void TellSaveOffered() const { saveOffered_.Tell(SaveOffered()); }

    TNodeTree tree_;
    TUndoJournal journal_;
    TreeSelection selection_{tree_};
    NodeRef recycleBin_;
    NodeRef bookmark_;
    QString folder_;
    QString password_;
    TQvsaveOperateInfo histories_;
    bool modified_ = false;
    bool unsavedNew_ = false;  // started by StartNew and not saved since
    WrittenDatabases written_;
    bool loadedFromBackup_ = false;
    qint64 unmatchedLinks_ = 0;
    SaveInPlaceGuard guard_;
    std::unique_ptr<OpenPackageLock> lock_;  // none unless held while open
    Subscribers<const QString&> folderChanged_;
    Subscribers<bool> saveOffered_;
};

}  // namespace tavlo
