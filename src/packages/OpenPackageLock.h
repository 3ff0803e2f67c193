#pragma once

#include <QString>
#include <memory>

#include "storage/PackageLock.h"

namespace tavlo {

// The lock on the package the window shows, held for as long as it is open so that no
// other program writes it meanwhile.
class OpenPackageLock {
  public:
    // Holds the package in packageFolder from now on instead of the one held so far.
    // When another program holds it, tells the person, who may still look at it (saving
    // it will fail); a folder where no lock can be made says nothing until a save. No folder (a new
    // package) or one without a data folder (nothing written there yet) holds nothing.
    void Hold(const QString& packageFolder);

  private:
    std::unique_ptr<PackageLock> lock_;
};

}  // namespace tavlo
