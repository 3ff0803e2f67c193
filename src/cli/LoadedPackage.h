#pragma once

#include <QString>
#include <memory>

#include "model/NodeTree.h"
#include "packages/PackageLoad.h"
#include "storage/PackageLock.h"

namespace tavlo::cli {

// Takes the lock of the package in dataFolder for a writing command; null, after telling
// who holds the package, when another program does.
std::unique_ptr<PackageLock> LockForWriting(const QString& dataFolder);

// A package loaded as the main window loads it: the path check with its messages, then
// the loader into an empty tree, which guarantees the special nodes.
struct LoadedPackage {
    QString folder;  // as checked; empty when the check failed
    TNodeTree tree;
    PackageLoad load;                   // what loading found
    std::unique_ptr<PackageLock> lock;  // held by a writer for the whole command

    // forWriting: take the package's lock and finish an interrupted save first. A reader
    // writes nothing and takes no lock; it reads again when a save changed the package
    // meanwhile, so it sees the old package or the new one, never a mix; when saves keep
    // coming it gives up and says so.
    bool Load(const QString& path, bool forWriting);

  private:
    bool LoadOnce(bool forWriting);
};

}  // namespace tavlo::cli
