#include "storage/PasswordBeside.h"

#include "common/PersonInterface.h"
#include "storage/OperateInfo.h"
#include "storage/PackagePath.h"
#include "storage/SetAsideCopies.h"

namespace tavlo {

void ApplyPasswordBeside(const QString& dataFolder, const QString& oldPassword,
                         const QString& newPassword, const StorageOptions& options) {
    RekeySetAsideCopies(dataFolder, oldPassword, newPassword, options);
    if (newPassword.isEmpty()) return;
    const QString real = FindFileNoCase(dataFolder, QStringLiteral("operateinfo"));
    QString error;
    if (!real.isEmpty() && !RemoveFindHistories(real, &error, options.faults))
        Person().Tell(
            QStringLiteral("The find histories in %1 are still readable without the password:\n%2")
                .arg(real, error),
            PersonInterface::Icon::Warning);
}

}  // namespace tavlo
