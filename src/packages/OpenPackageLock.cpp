#include "packages/OpenPackageLock.h"

#include <QFileInfo>

#include "common/PersonInterface.h"
#include "storage/PackagePath.h"

namespace tavlo {

void OpenPackageLock::Hold(const QString& packageFolder) {
    const QString dataFolder =
        packageFolder.trimmed().isEmpty() ? QString() : PackageDataFolder(packageFolder);
    if (dataFolder.isEmpty() || !QFileInfo(dataFolder).isDir()) {
        lock_.reset();
        return;
    }
    // Taken before the old one goes, so that holding the same package again never lets
    // it go in between.
    auto lock = std::make_unique<PackageLock>(dataFolder);
    // A package that cannot be locked at all (a read-only folder) may still be looked
    // at; a save says why it fails.
    if (lock->HeldByAnother())
        Person().Tell(lock->RefusalText(dataFolder), PersonInterface::Icon::Warning);
    lock_ = lock->IsLocked() ? std::move(lock) : nullptr;
}

}  // namespace tavlo
