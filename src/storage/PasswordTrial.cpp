/*
 * Tries a password by running the opening query on Data.mdb, then on ~Data.mdb when the first
 * failure has nothing to do with the password. The log-on check and the dialog's OK share this one
 * path, so they agree on which file decides.
 */
#include "storage/PasswordTrial.h"

#include <QFileInfo>

#include "storage/Database.h"
#include "storage/PackagePath.h"
#include "storage/SaveCommit.h"

namespace tavlo {

namespace {

Opened<void> TryDatabase(const QString& packageFolder, const QString& name, const QString& password,
                         const StorageOptions& options) {
    TQvQuery query;
    // A password change committed but not all in place yet is what the load reads.
    const QFileInfo file(PackageFile(packageFolder, name));
    return OpenQuery(query, QLatin1String(kOpenPackageTable),
                     SaveCommit::EffectivePath(file.path(), file.fileName()), password, options);
}

bool NoPasswordHelps(OpenError error) {
    return error == OpenError::MissingFile || error == OpenError::Damaged ||
           error == OpenError::IoError;
}

}  // namespace

Opened<void> TryPackagePassword(const QString& packageFolder, const QString& password,
                                const StorageOptions& options) {
    Opened<void> data = TryDatabase(packageFolder, QStringLiteral("Data.mdb"), password, options);
    if (!NoPasswordHelps(KindOf(data))) return data;
    Opened<void> backup =
        TryDatabase(packageFolder, QStringLiteral("~Data.mdb"), password, options);
    // The backup's answer counts when it opens or fails over the password. With Data.mdb Damaged
    // and ~Data.mdb answering WrongPassword the result is WrongPassword; with ~Data.mdb answering
    // MissingFile it stays Damaged.
    if (backup || !NoPasswordHelps(KindOf(backup))) return backup;
    return data;
}

bool OpensWithoutPassword(const QString& packageFolder, const StorageOptions& options) {
    const OpenError error = KindOf(TryPackagePassword(packageFolder, QString(), options));
    return error != OpenError::NeedsPassword && error != OpenError::WrongPassword;
}

}  // namespace tavlo
