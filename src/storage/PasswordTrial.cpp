#include "storage/PasswordTrial.h"

#include <QFileInfo>

#include "storage/Database.h"
#include "storage/PackagePath.h"
#include "storage/SaveCommit.h"

namespace tavlo {

namespace {

OpenError TryDatabase(const QString& packageFolder, const QString& name, const QString& password,
                      QString* cause, const StorageOptions& options) {
    TQvQuery query;
    OpenError error = OpenError::None;
    // A password change committed but not all in place yet is what the load reads.
    const QFileInfo file(PackageFile(packageFolder, name));
    const Done opened = OpenQuery(query, QLatin1String(kOpenPackageTable),
                                  SaveCommit::EffectivePath(file.path(), file.fileName()), password,
                                  &error, options);
    if (!opened && cause) *cause = opened.Why().cause;
    return error;
}

bool NoPasswordHelps(OpenError error) {
    return error == OpenError::MissingFile || error == OpenError::Damaged ||
           error == OpenError::IoError;
}

}  // namespace

OpenError TryPackagePassword(const QString& packageFolder, const QString& password, QString* cause,
                             const StorageOptions& options) {
    const OpenError error =
        TryDatabase(packageFolder, QStringLiteral("Data.mdb"), password, cause, options);
    if (!NoPasswordHelps(error)) return error;
    QString backupCause;
    const OpenError backup =
        TryDatabase(packageFolder, QStringLiteral("~Data.mdb"), password, &backupCause, options);
    if (backup == OpenError::None || !NoPasswordHelps(backup)) {
        if (cause) *cause = backupCause;
        return backup;
    }
    return error;
}

bool OpensWithoutPassword(const QString& packageFolder, const StorageOptions& options) {
    const OpenError error = TryPackagePassword(packageFolder, QString(), nullptr, options);
    return error != OpenError::NeedsPassword && error != OpenError::WrongPassword;
}

}  // namespace tavlo
