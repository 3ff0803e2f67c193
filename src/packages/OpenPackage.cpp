#include "packages/OpenPackage.h"

#include <QFileInfo>
#include <memory>
#include "common/FolderPath.h"
#include "model/SpecialNodes.h"

#include "storage/PackageLock.h"
#include "storage/PackagePath.h"
#include "storage/PasswordText.h"
#include "storage/SaveData.h"

namespace tavlo {

namespace {

// The package's lock, taken once more by this process (or for the first time); none where
// the package has no data folder yet.
std::unique_ptr<PackageLock> LockOf(const QString& packageFolder) {
    const QString dataFolder = PackageDataFolder(packageFolder);
    if (packageFolder.isEmpty() || !QFileInfo(dataFolder).isDir()) return nullptr;
    return std::make_unique<PackageLock>(dataFolder);
}

}  // namespace

OpenPackage::OpenPackage() = default;

OpenPackage::~OpenPackage() {
    WipePassword(password_);
}

void OpenPackage::SetFolder(const QString& folder) {
    folder_ = RemoveTrailingSeparator(folder);
    folderChanged_.Tell(folder_);
}

QString OpenPackage::Password() const {
    return PrivateCopy(password_);
}

void OpenPackage::SetPassword(const QString& password) {
    WipePassword(password_);
    password_ = PrivateCopy(password);
}

void OpenPackage::SetModified(bool modified) {
    modified_ = modified;
    TellSaveOffered();
}

void OpenPackage::HoldWhileOpen(OpenPackageLock::Wait wait) {
    lock_ = std::make_unique<OpenPackageLock>(std::move(wait));
}

void OpenPackage::Forget() {
    // The journal's entries find their nodes by position in this tree.
    journal_.Clear();
    // The special nodes go first: emptying the tree deletes them.
    recycleBin_.Reset();
    bookmark_.Reset();
    tree_.Clear();
    histories_.Clear();
    SetPassword(QString());
    written_ = {};
    loadedFromBackup_ = false;
    unmatchedLinks_ = 0;
    guard_ = SaveInPlaceGuard();
    unsavedNew_ = false;
    SetModified(false);
}

void OpenPackage::StartNew() {
    if (lock_) lock_->Release();
    Forget();
    SetFolder(QString());
    TNode* bookmark = nullptr;
    TNode* recycleBin = nullptr;
    CreateMissingSpecialNodes(tree_, bookmark, recycleBin);
    tree_.SortAll();
    recycleBin_ = NodeRef(recycleBin);
    bookmark_ = NodeRef(bookmark);
    unsavedNew_ = true;
    TellSaveOffered();
}

OpenPackage::Loaded OpenPackage::Load(const QString& folder, const QString& password,
                                      TQvLoadData::Options options, Order order) {
    const bool mayWrite = options.recoverInterruptedSave;
    // Held before it is read, so that no other program's save changes it under the load.
    if (lock_ && mayWrite) {
        const Done held = lock_->Hold(folder);
        if (!held) {
            Loaded refused;
            refused.told.push_back({held.Why().icon, held.Why().Text()});
            return refused;
        }
    }
    Forget();
    SetPassword(password);
    SetFolder(folder);
    // What is read must be what a later save compares with. Unless this process holds
    // the package throughout, another program may write it during the read: the files
    // as they were before it then make that save ask.
    const std::unique_ptr<PackageLock> reading = mayWrite ? LockOf(folder_) : nullptr;
    const bool heldThroughout = reading && reading->IsLocked();
    PackageFileStamp before = PackageFileStamp::Of(folder_);
    guard_.WatchLoad(options);
    Loaded loaded;
    loaded.load = LoadPackageInto(tree_, folder_, password_, std::move(options), loaded.told);
    guard_.Loaded(loaded.Failed(), loaded.told,
                  heldThroughout ? PackageFileStamp::Of(folder_) : std::move(before));
    if (order == Order::Siblings) tree_.SortAll();
    recycleBin_ = NodeRef(loaded.load.recycleBin);
    bookmark_ = NodeRef(loaded.load.bookmark);
    loadedFromBackup_ = loaded.load.outcome == TQvLoadData::Outcome::LoadedFromBackup;
    unmatchedLinks_ = loaded.load.unmatchedLinks;
    // The package's own files are damaged or gone: the tree differs from them until a
    // save writes it back, so Save must be offered.
    if (loadedFromBackup_) SetModified(true);
    // Read after the load, which may have finished an interrupted save of this file.
    if (mayWrite) histories_.ReadHistories(PackageFile(folder_, QStringLiteral("operateinfo")));
    return loaded;
}

bool OpenPackage::Save(const QString& targetFolder, const PackageDecision& agree, Notices& told,
                       const StorageOptions& options, PersonInterface* progress) {
    TQvSaveData saver(tree_, targetFolder, {folder_, password_, &histories_}, options);
    if (progress) saver.ShowsProgressTo(*progress);
    // Only the files of the package loaded are at stake: a save elsewhere leaves them.
    const bool inPlace = saver.InPlace();
    // Held from the comparison to the end of the save, so that no other program writes
    // in between. While another one holds it the save fails and says so: there is
    // nothing to ask yet.
    const std::unique_ptr<PackageLock> held = inPlace ? LockOf(folder_) : nullptr;
    if (inPlace && !(held && held->HeldByAnother()) && !guard_.MaySave(folder_, agree))
        return false;
    // A file the load could not read may hold what the tree lacks: it is kept aside, and
    // the backups stay the good copies they are.
    saver.KeepBackups(inPlace && (loadedFromBackup_ || guard_.LeftOut()));
    saver.DropsUnmatchedLinks(inPlace ? unmatchedLinks_ : 0, agree);
    const bool written = saver.WritePackage();
    told.insert(told.end(), saver.Told().begin(), saver.Told().end());
    if (!written) return false;
    loadedFromBackup_ = false;
    unmatchedLinks_ = 0;
    written_.package = true;
    if (!inPlace) SetFolder(targetFolder);
    // The save could lock the package, so it is held from now on: a new folder, or one
    // another program held when it was opened. Nothing else holds it right after the
    // save, so a refusal here is only told.
    if (lock_) {
        const Done held = lock_->Hold(folder_);
        if (!held) told.push_back({PersonInterface::Icon::Warning, held.Why().Text()});
    }
    guard_.Saved(folder_);
    unsavedNew_ = false;
    SetModified(false);
    return true;
}

}  // namespace tavlo
