#pragma once

#include <QString>

#include "common/Notice.h"
#include "storage/StorageOptions.h"

namespace tavlo {

// After the password of a package's databases changed, the other files of its data folder
// that hold link paths or pieces of them follow: the copies of Data.mdb that saves set
// aside take the new password (see RekeySetAsideCopies), and with a password operateinfo
// keeps no find histories. The outline and the path history hold names, which stay
// readable as the format requires. The notices say what could not follow; the change
// itself stands. A question about a copy is asked of the person. Runs while the caller
// holds the package's lock.
Notices ApplyPasswordBeside(const QString& dataFolder, const QString& oldPassword,
                            const QString& newPassword, PersonInterface& person,
                            const StorageOptions& options = {});

}  // namespace tavlo
