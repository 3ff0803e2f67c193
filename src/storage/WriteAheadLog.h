#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "common/Outcome.h"

namespace tavlo {

// A SQLite database in write-ahead-log mode keeps its newest transactions in a file beside
// it ("-wal") until a checkpoint copies them in. SQLite reads such a file only through a
// shared-memory index it creates beside it too, so a reader that must write nothing takes
// a private copy of the database and brings it up to date here.

// Where SQLite keeps the log of a database file: beside the file that symbolic links lead
// to, named after it.
QString WriteAheadLogPath(const QString& databasePath);

// Whether the bytes start a SQLite database file in write-ahead-log mode.
bool IsWriteAheadLogDatabase(QByteArrayView fileStart);
// Marks a database image as one in rollback-journal mode, as every database the program
// keeps in memory or writes whole is: SQLite cannot open one in write-ahead-log mode in
// memory. Images that are no database stay as they are.
void MarkAsRollbackJournal(char* image, qint64 size);

// Copies the pages of every transaction committed in the log into the database image,
// as SQLite's own recovery of the log does: frames count up to the last commit whose
// salts and running checksums hold, the rest is a write that never finished. An empty
// log, or one whose header is not whole, holds nothing yet. Fails, with the cause, when
// the log does not belong with the image (another page size, an unknown version) or
// would make it larger than maxSize bytes.
Done ApplyWriteAheadLog(QByteArray& image, QByteArrayView log, qint64 maxSize);

}  // namespace tavlo
