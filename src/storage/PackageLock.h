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
    // Not locked because another program holds the package, not because of an error
    // (a read-only folder, say).
    bool HeldByAnother() const { return heldByAnother_; }
    // When not locked: who holds the package ("tavlo-cli, process 4242 on host"), or
    // why the lock could not be taken (the system's error and the lock file's path).
    const QString& Holder() const;
    // Why the package in dataFolder could not be locked, for messages: "The package in
    // <dataFolder> is in use by <holder>." or "The package in <dataFolder> cannot be
    // locked: <error>".
    QString RefusalText(const QString& dataFolder) const;

  private:
    QString key_;  // the canonical data folder while locked, else empty
    QString holder_;
    bool heldByAnother_ = false;
};

}  // namespace tavlo
