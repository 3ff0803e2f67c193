#include "storage/Databaselogin.h"

#include "storage/Database.h"
#include "storage/PackagePath.h"

namespace tavlo {

namespace {

OpenError TryDatabase(const QString& packageFolder, const QString& name, const QString& password) {
    TQvQuery query;
    OpenError error = OpenError::None;
    OpenQuery(query, QLatin1String(kOpenPackageTable), PackageFile(packageFolder, name), false,
              password, &error);
    return error;
}

bool NoPasswordHelps(OpenError error) {
    return error == OpenError::MissingFile || error == OpenError::Damaged ||
           error == OpenError::IoError;
}

}  // namespace

OpenError TryPackagePassword(const QString& packageFolder, const QString& password) {
    const OpenError error = TryDatabase(packageFolder, QStringLiteral("Data.mdb"), password);
    if (!NoPasswordHelps(error)) return error;
    const OpenError backup = TryDatabase(packageFolder, QStringLiteral("~Data.mdb"), password);
    return backup == OpenError::None || !NoPasswordHelps(backup) ? backup : error;
}

bool OpensWithoutPassword(const QString& packageFolder) {
    const OpenError error = TryPackagePassword(packageFolder, QString());
    return error != OpenError::NeedsPassword && error != OpenError::WrongPassword;
}

}  // namespace tavlo
