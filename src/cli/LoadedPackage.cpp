#include "cli/LoadedPackage.h"

#include "cli/HeldMessages.h"
#include "packages/CurrentPackage.h"
#include "storage/PackagePath.h"
#include "storage/SaveCommit.h"

namespace tavlo::cli {

namespace {

// How often a reader starts again while saves keep changing the package under it.
constexpr int kReadAttempts = 5;

}  // namespace

std::unique_ptr<PackageLock> LockForWriting(const QString& dataFolder) {
    auto lock = std::make_unique<PackageLock>(dataFolder);
    if (lock->IsLocked()) return lock;
    Person().Tell(PackageInUseText(dataFolder, lock->Holder()), PersonInterface::Icon::Error);
    return nullptr;
}

bool LoadedPackage::Load(const QString& path, bool forWriting) {
    folder = CheckPackagePath(path, true);
    if (folder.isEmpty()) return false;
    SetCurrentPackagePath(folder);
    const QString dataFolder = PackageDataFolder(folder);
    if (forWriting) {
        lock = LockForWriting(dataFolder);
        return lock && LoadOnce(true);
    }
    for (int attempt = 1;; ++attempt) {
        const QByteArray before = SaveCommit::FolderStamp(dataFolder);
        HeldMessages held;
        const bool loaded = LoadOnce(false);
        if (attempt == kReadAttempts || SaveCommit::FolderStamp(dataFolder) == before) {
            held.Release();
            return loaded;
        }
        tree.Clear();
    }
}

bool LoadedPackage::LoadOnce(bool forWriting) {
    TQvLoadData::Options options;
    options.recoverInterruptedSave = forWriting;
    TQvLoadData loader(tree, folder, options);
    outcome = loader.LoadPackage();
    recycleBin = loader.RecycleBin();
    bookmark = loader.Bookmark();
    links = loader.LinkCount();
    unmatchedLinks = loader.UnmatchedLinkCount();
    return outcome != TQvLoadData::Outcome::Failed;
}

}  // namespace tavlo::cli
