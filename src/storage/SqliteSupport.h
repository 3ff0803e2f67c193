#pragma once

#include <sqlite3.h>
#include <QString>

namespace tavlo {

// Prepares SQLite and libsodium once per process. SQLite gets an allocator that wipes
// every block it frees, so the pages of a decrypted database never linger in freed
// memory. False when either library cannot be used.
bool InitialiseDataAccess();

// Opens a SQLite handle with the protections every connection carries against a
// malicious database file: defensive mode, no trusted schema, cell size checks, no
// views or triggers, temporary data kept in memory. On failure *db is closed and null.
int OpenSqliteHandle(const QString& path, int flags, sqlite3** db);

// Opens a database in memory on an image allocated with sqlite3_malloc64, which SQLite
// owns from then on, also on failure; null image for an empty database. Its journal
// stays in memory, and SQLite can hand its image back without a copy. An image of a file
// in write-ahead-log mode is opened as one in rollback-journal mode. A read-only one
// refuses every change.
int OpenMemoryDatabase(unsigned char* image, sqlite3_int64 size, sqlite3** db,
                       bool readOnly = false);

// Runs a statement that returns no rows we need (pragmas, transaction control).
bool ExecuteSimple(sqlite3* db, const char* sql);

// The engine's message for the last failure on db.
QString SqliteErrorText(sqlite3* db);

}  // namespace tavlo
