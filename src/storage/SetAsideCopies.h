#pragma once

#include <QString>
#include <QStringList>

#include "common/Notice.h"
#include "storage/StorageOptions.h"

namespace tavlo {

// The copies of Data.mdb (and of ~Data.mdb) that saves set aside in a package's data
// folder, "<name>.unmatched-<when>" and "<name>.damaged-<when>", names ignoring case,
// sorted. Each holds every link path of its time.
QStringList SetAsideDatabaseCopies(const QString& dataFolder);

// Gives every set-aside copy the package's new password, as a password change gives it
// to Data.mdb: sealed under it, or plain when it is empty. A copy is taken as it is,
// whether SQLite could read it or not (a damaged one is kept for what it may still
// hold). One that does not open with the old password stays as it was, named in the
// notices returned. One that would stay readable without a password because it could
// not be sealed is removed when the person agrees to the question; otherwise it stays,
// named. Runs while the caller holds the package's lock.
Notices RekeySetAsideCopies(const QString& dataFolder, const QString& oldPassword,
                            const QString& newPassword, PersonInterface& person,
                            const StorageOptions& options = {});

}  // namespace tavlo
