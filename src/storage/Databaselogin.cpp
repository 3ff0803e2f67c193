/*
 * Finds out whether a password opens a package, by opening its databases and preparing the
 * statement that reads its table. Data.mdb is tried first, and ~Data.mdb only when the first
 * failed in a way no password could cure.
 */
#include "storage/Databaselogin.h"

#include "storage/Database.h"
#include "storage/DatabasePassword.h"
#include "storage/PackagePath.h"

namespace tavlo {

namespace {

OpenError TryDatabase(const QString& packageFolder, const QString& name, const QString& password,
                      QString* cause) {
    const QString path = PackageFile(packageFolder, name);
    auto connection = std::make_shared<TQvConnection>();
    if (!connection->Open(path, ResolvePassword(path, password))) {
        if (cause) *cause = connection->ErrorText();
        return connection->Error();
    }
    TQvQuery query;
    query.SetConnection(connection);
    // Preparing is enough to show that the table and its columns are there; no row is read.
    if (query.Prepare(QLatin1String(kOpenPackageTable))) return OpenError::None;
    if (cause) *cause = path + QStringLiteral(": ") + query.ErrorText();
    return OpenError::Damaged;
}

bool NoPasswordHelps(OpenError error) {
    return error == OpenError::MissingFile || error == OpenError::Damaged ||
           error == OpenError::IoError;
}

}  // namespace

OpenError TryPackagePassword(const QString& packageFolder, const QString& password,
                             QString* cause) {
    const OpenError error = TryDatabase(packageFolder, QStringLiteral("Data.mdb"), password, cause);
    // Success or a password error on Data.mdb is final, so a backup with a different password
    // cannot override it.
    if (!NoPasswordHelps(error)) return error;
    QString backupCause;
    const OpenError backup =
        TryDatabase(packageFolder, QStringLiteral("~Data.mdb"), password, &backupCause);
    if (backup == OpenError::None || !NoPasswordHelps(backup)) {
        // If the backup opened, backupCause is still empty, which clears the cause left by
        // Data.mdb.
        if (cause) *cause = backupCause;
        return backup;
    }
    return error;
}

bool OpensWithoutPassword(const QString& packageFolder) {
    const OpenError error = TryPackagePassword(packageFolder, QString());
    // Also true when both files are missing or damaged, since asking for a password would not help
    // then.
    return error != OpenError::NeedsPassword && error != OpenError::WrongPassword;
}

}  // namespace tavlo
