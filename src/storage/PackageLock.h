#pragma once

#include <QString>

namespace tavlo {

// The lock that keeps two programs from writing one package at once: a lock file in
// the package's data folder. Taking it again in the same process succeeds (the window
// holds it while a package is open, and its saves take it once more).
class PackageLock {
  public:
    // Tries at once (no waiting) to lock the package whose data folder is given; the
    // folder must exist. A lock left by a process that is gone is taken over.
    explicit PackageLock(const QString& dataFolder);
    ~PackageLock();  // lets the lock go when the last holder in this process does
    PackageLock(const PackageLock&) = delete;
    PackageLock& operator=(const PackageLock&) = delete;
    bool IsLocked() const;
    // When not locked: who holds the package ("tavlo-cli, process 4242 on host"), or
    // why the lock could not be taken (the system's error and the lock file's path).
    const QString& Holder() const;

  private:
    QString key_;  // the canonical data folder while locked, else empty
    QString holder_;
};

// "The package in <dataFolder> is in use by <holder>." for messages.
QString PackageInUseText(const QString& dataFolder, const QString& holder);

}  // namespace tavlo
