#include "packages/OpenPackageLock.h"

#include <QFileInfo>

#include "storage/PackagePath.h"

namespace tavlo {

namespace {

// How often a package another program holds is tried again once the person has stopped
// waiting for it.
constexpr int kRetryMs = 250;

}  // namespace

OpenPackageLock::OpenPackageLock(Wait wait) : wait_(std::move(wait)) {
    retry_.setInterval(kRetryMs);
    QObject::connect(&retry_, &QTimer::timeout, [this] {
        if (TryAgain()) retry_.stop();
    });
}

Done OpenPackageLock::Hold(const QString& packageFolder) {
    retry_.stop();
    waitedFor_.clear();
    if (packageFolder.trimmed().isEmpty()) {
        Release();
        return {};
    }
    const QString dataFolder = PackageDataFolder(packageFolder);
    if (!wait_) return HoldOrRefuse(dataFolder);
    HoldOrWait(dataFolder);
    return {};
}

void OpenPackageLock::Release() {
    retry_.stop();
    waitedFor_.clear();
    lock_.reset();
}

Done OpenPackageLock::HoldOrRefuse(const QString& dataFolder) {
    // Taken before the old one goes, so that holding the same package again never lets
    // it go in between, and a refused package leaves the one held so far held.
    auto lock = std::make_unique<PackageLock>(dataFolder);
    if (!lock->IsLocked()) return Failure{lock->RefusalText(dataFolder)};
    lock_ = std::move(lock);
    return {};
}

void OpenPackageLock::HoldOrWait(const QString& dataFolder) {
    if (!QFileInfo(dataFolder).isDir()) {
        lock_.reset();
        return;
    }
    // Taken before the old one goes, as above.
    auto lock = std::make_unique<PackageLock>(dataFolder);
    if (!lock->HeldByAnother()) {
        // A package that cannot be locked at all (a read-only folder) may still be
        // looked at; a save says why it fails.
        lock_ = lock->IsLocked() ? std::move(lock) : nullptr;
        return;
    }
    waitedFor_ = dataFolder;
    const QString text =
        lock->RefusalText(dataFolder) +
        QStringLiteral(
            "\nTavlo opens it as soon as it is free. Cancel opens it now: Tavlo then "
            "takes it once it is free, and asks before a save replaces a change "
            "of the other program.");
    lock.reset();
    // The package left is let go of while waiting: it is no longer the one open.
    lock_.reset();
    if (!wait_(text, [this] { return TryAgain(); })) retry_.start();
}

bool OpenPackageLock::TryAgain() {
    auto lock = std::make_unique<PackageLock>(waitedFor_);
    if (lock->HeldByAnother()) return false;
    if (lock->IsLocked()) lock_ = std::move(lock);
    waitedFor_.clear();
    return true;
}

}  // namespace tavlo
