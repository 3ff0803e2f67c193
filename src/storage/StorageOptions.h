#pragma once

#include <QtGlobal>

#include "common/AtomicFile.h"
#include "storage/EncryptedDatabase.h"

namespace tavlo {

// The largest encrypted database file read or written: it is decrypted whole into
// memory, next to its own bytes. A plain file needs no limit; SQLite reads it in place,
// except for a read-only use of one with a write-ahead log, which is read whole into
// memory as well, under the same limit.
inline constexpr qint64 kMaxEncryptedDatabaseSize = qint64(4) << 30;

// What the package's reads and writes take from their caller. The program passes the
// defaults; tests pass faults that stop a save at any file step, a cheap key derivation
// and a low size limit, so that they neither derive keys for seconds nor make gigabytes.
struct StorageOptions {
    FileFaults faults;
    KeyDerivationCost keyDerivation;
    qint64 maxEncryptedSize = kMaxEncryptedDatabaseSize;
};

}  // namespace tavlo
