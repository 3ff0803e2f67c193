#pragma once

#include <QString>

#include "storage/Database.h"

namespace tavlo {

// The core of logging on to a data package; the log-on dialog builds on it.

// What a log-on ends with.
enum LoginStatus {
    kOpenedWithoutAsking = 0,
    kLoginGivenUp = 1,
    kOpenedWithPassword = 2,
};

// The first step: whether the package's database opens with no password, so no dialog is
// needed. A missing or damaged Data.mdb needs no password either, unless its backup
// ~Data.mdb, which loading then falls back to, is encrypted.
// options: what an encrypted database may cost to read.
bool OpensWithoutPassword(const QString& packageFolder, const StorageOptions& options = {});

// What the dialog's OK tries: opens the package's database (its backup when Data.mdb is
// missing or damaged) with "select * from  Data" and the password. No message is shown;
// the failure says what failed and where, and its kind why.
Opened<void> TryPackagePassword(const QString& packageFolder, const QString& password,
                                const StorageOptions& options = {});

}  // namespace tavlo
