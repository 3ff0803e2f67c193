#include "cli/LoadedPackage.h"

#include "cli/HeldMessages.h"
#include "packages/CurrentPackage.h"
#include "storage/PackagePath.h"
#include "storage/SaveCommit.h"

namespace tavlo::cli {

namespace {

// How often a reader starts again while saves keep changing the package under it.
constexpr int kReadAttempts = 20;

}  // namespace

std::unique_ptr<PackageLock> LockForWriting(const QString& dataFolder) {
    auto lock = std::make_unique<PackageLock>(dataFolder);
    if (lock->IsLocked()) return lock;
    Person().Tell(lock->RefusalText(dataFolder), PersonInterface::Icon::Error);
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
    for (int attempt = 1; attempt <= kReadAttempts; ++attempt) {
        const QByteArray before = SaveCommit::FolderStamp(dataFolder);
        const auto changedMeanwhile = [&] { return SaveCommit::FolderStamp(dataFolder) != before; };
        // A file that a save took away mid-read is no reason to ask about the backups.
        HeldMessages held(changedMeanwhile);
        const bool loaded = LoadOnce(false);
        if (!changedMeanwhile()) {
            held.Release();
            return loaded;
        }
        tree.Clear();
    }
    // What was read may mix two saves: nothing of it is shown.
    Person().Tell(QStringLiteral("The package in %1 was saved again while it was read, %2 times "
                                 "in a row; nothing was read.")
                      .arg(dataFolder)
                      .arg(kReadAttempts),
                  PersonInterface::Icon::Error);
    return false;
}

bool LoadedPackage::LoadOnce(bool forWriting) {
    TQvLoadData::Options options;
    options.recoverInterruptedSave = forWriting;
    load = LoadPackageInto(tree, folder, options);
    return load.outcome != TQvLoadData::Outcome::Failed;
}

}  // namespace tavlo::cli
