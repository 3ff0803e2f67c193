/*
 * Carries a password change over to the files beside the databases: the set-aside copies are
 * rekeyed first, then, if a password is now set, the find histories are removed, and a failure
 * there becomes a notice.
 */
#include "storage/PasswordBeside.h"

#include "storage/OperateInfo.h"
#include "storage/PackagePath.h"
#include "storage/SetAsideCopies.h"

namespace tavlo {

Notices ApplyPasswordBeside(const QString& dataFolder, const QString& oldPassword,
                            const QString& newPassword, PersonInterface& person,
                            const StorageOptions& options) {
    Notices told = RekeySetAsideCopies(dataFolder, oldPassword, newPassword, person, options);
    // Without a password the databases are plain too, so the histories may stay.
    if (newPassword.isEmpty()) return told;
    const QString real = FindFileNoCase(dataFolder, QStringLiteral("operateinfo"));
    if (real.isEmpty()) return told;
    if (const Done removed = RemoveFindHistories(real, options.faults); !removed)
        told.push_back(
            {PersonInterface::Icon::Warning,
             QStringLiteral("The find histories in %1 are still readable without the password:\n%2")
                 .arg(real, removed.Why().Text())});
    return told;
}

}  // namespace tavlo
