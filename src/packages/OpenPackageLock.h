#pragma once

#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "storage/PackageLock.h"

namespace tavlo {

// The lock on the package the window shows, held for as long as it is open so that no
// other program writes it meanwhile.
class OpenPackageLock {
  public:
    // How the window waits for a package that another program holds: it shows text (who
    // holds it) and calls tryAgain now and then until that returns true; false when the
    // person stopped waiting first.
    using Wait = std::function<bool(const QString& text, const std::function<bool()>& tryAgain)>;

    explicit OpenPackageLock(Wait wait);

    // Holds the package in packageFolder from now on instead of the one held so far.
    // When another program holds it, waits until it lets the package go; a person who
    // stops waiting may still look at the package, which is then taken as soon as it is
    // free (until then a save fails, and one after it asks before replacing another
    // program's change). A folder where no lock can be made says nothing until a save.
    // No folder (a new package) or one without a data folder (nothing written there
    // yet) holds nothing.
    void Hold(const QString& packageFolder);
    // Whether the package is held now.
    bool Holds() const { return lock_ != nullptr; }

  private:
    // Tries to take the package waited for; true when waiting for it is over.
    bool TryAgain();

    Wait wait_;
    std::unique_ptr<PackageLock> lock_;
    QString waitedFor_;  // the data folder another program holds, taken when it is free
    QTimer retry_;
};

}  // namespace tavlo
