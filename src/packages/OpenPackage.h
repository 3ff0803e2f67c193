#pragma once

#include <QString>
#include <functional>

#include "common/Notice.h"
#include "model/NodeRef.h"
#include "model/NodeTree.h"
#include "packages/PackageLoad.h"
#include "packages/SaveInPlaceGuard.h"
#include "storage/Databasecompact.h"
#include "storage/OperateInfo.h"
#include "storage/StorageOptions.h"

namespace tavlo {

// A data package in memory: its tree with the Bookmark and Recycle Bin, the folder it was
// loaded from or saved to (empty for a new package), its password, its histories, what
// its load found that the next save must know, and whether it has unsaved changes. The
// program owns the one it shows; another one can be loaded and saved beside it.
class OpenPackage {
  public:
    using FolderListener = std::function<void(const QString& folder)>;
    using ModifiedListener = std::function<void(bool modified)>;
    // Given a question, whether to go on.
    using Decision = std::function<bool(const QString& question)>;

    OpenPackage();
    ~OpenPackage();
    OpenPackage(const OpenPackage&) = delete;
    OpenPackage& operator=(const OpenPackage&) = delete;

    TNodeTree& Tree() { return tree_; }
    const TNodeTree& Tree() const { return tree_; }
    TNode* RecycleBin() const { return recycleBin_.Get(); }
    TNode* Bookmark() const { return bookmark_.Get(); }

    const QString& Folder() const { return folder_; }
    // Keeps the folder without one trailing separator and tells the listener.
    void SetFolder(const QString& folder);
    void SetFolderListener(FolderListener listener) { folderListener_ = std::move(listener); }

    // A copy of the password; empty for none.
    QString Password() const;
    // Replaces the password; the old one is wiped from memory.
    void SetPassword(const QString& password);

    TQvsaveOperateInfo& Histories() { return histories_; }
    const TQvsaveOperateInfo& Histories() const { return histories_; }

    bool IsModified() const { return modified_; }
    // Tells the listener each time, also when the flag stays as it was.
    void SetModified(bool modified);
    void SetModifiedListener(ModifiedListener listener) { modifiedListener_ = std::move(listener); }

    // What has been written since the package was opened, for compaction at exit.
    WrittenDatabases Written() const { return written_; }
    void SetScratchUsed() { written_.scratch = true; }

    // A new package: no folder, password, histories or changes, and a tree that holds
    // only its Bookmark and Recycle Bin.
    void StartNew();

    // The one way a package is opened. Forgets what was held, takes the folder and the
    // password, loads the tree (a folder without package files is a new, empty package)
    // in sibling order (or as stored, for a reader that needs no order), and, unless the load may
    // not write (a reader), reads the histories. Whatever happened, the tree ends with its special
    // nodes. A load from the backups leaves the package modified, so that Save writes
    // the package's files anew. A load that failed leaves what it could read, which the
    // first save in place writes only when the person agrees. The load's notices are in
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
    // are dropped only when dropLinks agrees. In place, the person is asked first when
    // another program has written the package since it was read or last saved, and when
    // the load left part of it out; No saves nothing. A package written elsewhere takes
    // that folder as its own. Success clears the modified flag. told receives what the save
    // reports: why it failed, or a warning with a save.
    bool Save(const QString& targetFolder, const Decision& dropLinks, Notices& told,
              const StorageOptions& options = {});
    // The package's files on disk are this program's own again, after it wrote them
    // other than by Save (a password change).
    void TakeFilesOnDiskAsRead() { guard_.Matches(folder_); }
    // Whether the package's files on disk are still those it was read from or last saved as.
    bool FilesOnDiskAsRead() const { return guard_.Unchanged(folder_); }

  private:
    void Forget();

    TNodeTree tree_;
    NodeRef recycleBin_;
    NodeRef bookmark_;
    QString folder_;
    QString password_;
    TQvsaveOperateInfo histories_;
    bool modified_ = false;
    WrittenDatabases written_;
    bool loadedFromBackup_ = false;
    qint64 unmatchedLinks_ = 0;
    SaveInPlaceGuard guard_;
    FolderListener folderListener_;
    ModifiedListener modifiedListener_;
};

}  // namespace tavlo
