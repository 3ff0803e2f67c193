#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>
#include <vector>

#include "common/AtomicFile.h"
#include "storage/Connection.h"
#include "storage/LoadData.h"
#include "support/ScriptedPerson.h"

namespace tavlo::test {

// The cost tests derive keys at: a production one takes a second and 256 MiB.
inline constexpr KeyDerivationCost kCheapKeyDerivation{1, 8192};

// What storage work in a test takes: the cheap key derivation, and the faults given.
inline StorageOptions TestStorage(FileFaults faults = {}) {
    StorageOptions options;
    options.faults = std::move(faults);
    options.keyDerivation = kCheapKeyDerivation;
    return options;
}
// Load options with the test's storage options; the others as given.
inline TQvLoadData::Options WithTestStorage(TQvLoadData::Options options) {
    options.storage = TestStorage();
    return options;
}
inline TQvLoadData::Options TestLoadOptions() {
    return WithTestStorage({});
}

// Makes a folder refuse new files for its lifetime: by its permissions, or for root,
// who ignores those, by the file system's immutable flag. Active() is false where
// neither works.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(const QString& folder);
    ~ReadOnlyFolder();
    bool Active() const { return active_; }

  private:
    QString folder_;
    bool active_ = false;
    bool immutable_ = false;
};

// Lets no file of this process grow past a size for its lifetime, as a full disk would;
// a write beyond it fails instead of raising a signal.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// A package folder holding Data.mdb and its backup ~Data.mdb, with cheap key derivation
// and a scripted person that records what is shown.
class PackageDatabasesTest : public ::testing::Test {
  protected:
    // Writes both databases, each holding its rows (see MakeDataDatabase).
    void MakeDatabases(const QStringList& dataRows, const QStringList& backupRows);

    ScriptedPerson person_;
    QTemporaryDir dir_;
    QString data_;
    QString backup_;
};

// Creates a plain SQLite file and runs a script in it, straight through SQLite.
void MakePlainDatabase(const QString& path, const char* script);
// Switches an existing database to write-ahead-log mode, as "PRAGMA journal_mode=WAL" in
// the sqlite3 tool does, then runs the script. What the script commits stays in the log
// beside the file (with the log's index), as a writer that was killed leaves it; without
// a script nothing is left beside the file.
void SwitchToWriteAheadLog(const QString& path, const char* scriptLeftInLog = nullptr);
// Another program that has a database open in write-ahead-log mode, with what the script
// committed still in the log, until the object goes; then it closes the database, which
// copies the log in. A fork of this process.
class DatabaseHolder {
  public:
    DatabaseHolder(const QString& path, const char* script);
    ~DatabaseHolder();
    DatabaseHolder(const DatabaseHolder&) = delete;
    DatabaseHolder& operator=(const DatabaseHolder&) = delete;
    // Whether it has the database open with the script run.
    bool Holds() const { return holds_; }

  private:
    int pid_ = -1;
    int release_ = -1;
    bool holds_ = false;
};
// The statement that makes table Data with its five columns.
inline const QString kCreateDataTable = QStringLiteral(
    "CREATE TABLE Data (NodeAbsoluteIndex INTEGER, FileIndex INTEGER, FileDepositary TEXT, "
    "FPlaceName TEXT, FileDescription TEXT)");
// A fresh plain database with one table made by the statement and the rows inserted into
// table Data as bound values; a null QVariant stores Null.
void MakeTable(const QString& path, const QString& createStatement,
               const std::vector<QVariantList>& rows);
// A plain Data.mdb holding the given rows as "node|index|kind|path|description".
void MakeDataDatabase(const QString& path, const QStringList& rows);
// Encrypts an existing plain database file with a password.
void EncryptDatabase(const QString& path, const QString& password);
// The rows of table Data as "node|index|kind|path|description", sorted by key.
QStringList ReadDataRows(const QString& path, const QString& password = {},
                         Access access = Access::ReadWrite);

// Runs one statement through a query on the connection; false with the reason on failure.
bool RunSql(const std::shared_ptr<TQvConnection>& connection, const QString& sql,
            QString* error = nullptr);
// Opens a connection that the test expects to open, with the test's storage options.
std::shared_ptr<TQvConnection> OpenForTest(const QString& path, const QString& password = {},
                                           FileFaults faults = {});

QByteArray FileBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);
// Whether the bytes are a plain SQLite file.
bool IsPlainSqlite(const QByteArray& bytes);
// The names in a folder, hidden files included.
QStringList FolderEntries(const QString& folder);
// Every file under folder, hidden ones and those of subfolders too, whose bytes contain
// text: where a secret lies in the clear.
QStringList FilesHolding(const QString& folder, const QByteArray& text);

}  // namespace tavlo::test
