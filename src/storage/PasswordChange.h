#pragma once

#include <QString>

#include "common/Notice.h"
#include "common/Outcome.h"
#include "storage/StorageOptions.h"

namespace tavlo {

// The core of the Set Password command: checks of the new password and the change of the
// password of the open package's Data.mdb and ~Data.mdb together.

// Whether the new password may be set on a package that has currentPassword; the
// failure, a warning, says why not.
Done VerifyNewPassword(const QString& newPassword, const QString& confirmation,
                       const QString& currentPassword);

// The cause told when the old password does not open the package.
inline const QString kWrongOldPassword = QStringLiteral("The old password is wrong.");

// What every failed change of a file's password starts with: "Setting password
// error!(<file>)".
QString SettingPasswordError(const QString& file);

// Re-encrypts a database file with a new password, or makes it plain when the new one is
// empty, in one atomic step (a commit of one file, see SaveCommit). oldPassword opens it
// (empty: the current password). No file there: true, nothing done. A new password that
// is not printable (IsPrintablePassword), a wrong old password or another failure before
// the commit fails with "Setting password error!(<file>)" and the cause under it, and
// leaves the file as it was; a failure after it is a warning among the notices, and the
// change is made.
Outcome<Notices> AlterFilePassword(const QString& file, const QString& oldPassword,
                                   const QString& newPassword, const StorageOptions& options = {});

// Changes the password of <package>/Tavlo/Data.mdb and its backup ~Data.mdb in one commit,
// as a save changes its files: stopped or failing at any step, both keep the old password
// or both have the new one, and the result says which (a failure after the commit point
// is a warning on success, as the next writer finishes the job). A package never saved
// has no files: success, nothing done, and the caller keeps the new password for the
// first save. The notices of a success say what was done (the password set, changed or
// removed) and what could not follow (see ApplyPasswordBeside, whose questions go to the
// person, who also sees the hourglass). The package stays locked meanwhile, and a save
// interrupted earlier is finished first; when another program holds it, the failure
// says who, and nothing changes.
Outcome<Notices> ChangePasswordIn(const QString& packageFolder, const QString& oldPassword,
                                  const QString& newPassword, PersonInterface& person,
                                  const StorageOptions& options = {});

}  // namespace tavlo
