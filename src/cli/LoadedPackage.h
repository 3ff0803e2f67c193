#pragma once

#include <QString>

#include "packages/OpenPackage.h"

namespace tavlo::cli {

// A package loaded as the window loads it: the path check with its messages, then the
// one load sequence, which guarantees the special nodes; what the load reports is told.
struct LoadedPackage {
    // Tells what the load and the save report and answers their questions.
    explicit LoadedPackage(PersonInterface& person) : person(person) {}

    PersonInterface& person;
    OpenPackage package;
    PackageLoad load;  // what loading found

    const TNodeTree& Tree() const { return package.Tree(); }
    const QString& Folder() const { return package.Folder(); }

    // forWriting: the package holds its lock for the whole command, taken before the load
    // (refused, saying who holds it, when another program does), and an interrupted save
    // is finished first. A reader
    // writes nothing and takes no lock; it reads again when a save changed the package
    // meanwhile, so it sees the old package or the new one, never a mix; when saves keep
    // coming it gives up and says so. Nodes stay in stored order unless order says
    // otherwise.
    bool Load(const QString& path, const QString& password, bool forWriting,
              OpenPackage::Order order = OpenPackage::Order::AsStored);
    // Saves the package where it was loaded from, as Save does; tells why it failed.
    bool SaveInPlace();

  private:
    bool LoadOnce(const QString& folder, const QString& password, bool forWriting,
                  OpenPackage::Order order, PersonInterface& teller);
};

}  // namespace tavlo::cli
