#pragma once

#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "common/Outcome.h"
#include "storage/PackageLock.h"

namespace tavlo {

// The lock on an open package, held for as long as it is open so that no other program
// writes it meanwhile.
class OpenPackageLock {
  public:
    // How a package that another program holds is waited for: it shows text (who holds
    // it) and calls tryAgain now and then until that returns true; false when the person
    // stopped waiting first.
    using Wait = std::function<bool(const QString& text, const std::function<bool()>& tryAgain)>;

    // Without a wait, a package that another program holds is refused.
    explicit OpenPackageLock(Wait wait = {});

    // Holds the package in packageFolder from now on instead of the one held so far. No
    // folder (a new package) holds nothing.
    // With a wait: when another program holds the package, waits until it lets the
    // package go; a person who stops waiting may still look at the package, which is
    // then taken as soon as it is free (until then a save fails, and one after it asks
    // before replacing another program's change). A folder where no lock can be made,
    // or one without a data folder (nothing written there yet), holds nothing and says
    // nothing until a save.
    // Without a wait: the package must be held, or the failure says who holds it or why
    // it cannot be locked; the package held so far stays held then.
    Done Hold(const QString& packageFolder);
    // Holds nothing from now on.
    void Release();
    // Whether the package is held now.
    bool Holds() const { return lock_ != nullptr; }

  private:
    Done HoldOrRefuse(const QString& dataFolder);
    void HoldOrWait(const QString& dataFolder);
    // Tries to take the package waited for; true when waiting for it is over.
    bool TryAgain();

    Wait wait_;
    std::unique_ptr<PackageLock> lock_;
    QString waitedFor_;  // the data folder another program holds, taken when it is free
    QTimer retry_;
};

}  // namespace tavlo
