/*
 * Builds, alters and reads back the database files that storage tests work on, and creates the
 * conditions they need, such as a full disk, a locked folder or a second process. Plain databases
 * are made straight through SQLite, so the code under test does not prepare its own input.
 * Encrypting and reading back go through TQvConnection with the cheap key derivation. Helpers that
 * use ASSERT return early only from themselves, so the calling test carries on after a failure.
 * The classes undo their effect in their destructors, so their scope decides how long it lasts.
 */
#include "storage/StorageTestSupport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <csignal>

#include "storage/Connection.h"
#include "storage/DataTableReader.h"
#include "storage/EncryptedDatabase.h"
#include "storage/Query.h"
#include "storage/SqliteSupport.h"

namespace tavlo::test {

namespace {

// Reads the folder's flags, changes one bit and writes them back, so its other attributes survive.
// Returns false if the folder cannot be opened, or if the file system or the process's rights do
// not allow the change.
bool SetImmutable(const QString& folder, bool on) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

}  // namespace

// The signal is ignored before the limit drops, because its default action ends the process. With
// it ignored, a write past the limit fails with an error instead.
FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the soft
    // one again without special rights.
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit() {
    // The limit goes back first: if the old handler returned while the limit still held, a large
    // write could end the process.
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
}

ReadOnlyFolder::ReadOnlyFolder(const QString& folder) : folder_(folder) {
    if (::geteuid() == 0) {
        // Both flags take the same result. If the immutable flag cannot be set, both stay false
        // and the destructor leaves the folder alone.
        immutable_ = active_ = SetImmutable(folder, true);
    } else {
        // Without the write permission the owner can still list the folder and open its files, but
        // cannot create, rename or delete entries.
        active_ = QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    }
}

ReadOnlyFolder::~ReadOnlyFolder() {
    // Must run before the folder is deleted, as an immutable one cannot be removed even by root.
    // The other branch gives the owner full access, whatever the permissions were before.
    if (immutable_)
        SetImmutable(folder_, false);
    else if (active_)
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// An existing file is opened, not replaced, so the script runs on top of its content. MakeTable
// removes the file first for that reason.
void MakePlainDatabase(const QString& path, const char* script) {
    ASSERT_TRUE(InitialiseDataAccess());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    char* error = nullptr;
    sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);  // test speed only
    const int rc = sqlite3_exec(db, script, nullptr, nullptr, &error);
    // The text is copied out before it is freed, and the database is closed before the check, so a
    // failing script leaves no open handle behind.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

void SwitchToWriteAheadLog(const QString& path, const char* scriptLeftInLog) {
    ASSERT_TRUE(InitialiseDataAccess());
    sqlite3* db = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
        SQLITE_OK);
    char* error = nullptr;
    // The mode is stored in the database file, so later connections use the log too.
    int rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, &error);
    if (rc == SQLITE_OK && scriptLeftInLog) {
        // Closing the last connection normally copies the log into the database and deletes it.
        // This setting, made before the close, leaves the script's commits in the log.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        rc = sqlite3_exec(db, scriptLeftInLog, nullptr, nullptr, &error);
    }
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Two pipes link the processes: the child reports over the first that the script has run, then
// waits on the second until the parent closes its end. If a pipe cannot be made, no child is
// started and Holds() stays false.
DatabaseHolder::DatabaseHolder(const QString& path, const char* script) {
    int ready[2];
    int release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return;
    const QByteArray name = QFile::encodeName(path);
    pid_ = fork();
    if (pid_ == 0) {
        close(ready[0]);
        // The child must drop its own copy of the write end, or its read below would never see the
        // end of the pipe.
        close(release[1]);
        sqlite3* db = nullptr;
        const bool ok =
            sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, script, nullptr, nullptr, nullptr) == SQLITE_OK;
        const char reply = ok ? '1' : '0';
        char c = 0;
        // Nothing is ever written to the release pipe. The read blocks until the parent's end
        // closes, then returns 0, and only then is the database closed.
        if (write(ready[1], &reply, 1) == 1) (void)!read(release[0], &c, 1);
        sqlite3_close(db);
        // Leaves without running the exit handlers and buffers inherited from the test process.
        _exit(0);
    }
    // With the parent's copy closed, a child that dies early makes the read below return 0 instead
    // of blocking.
    close(ready[1]);
    close(release[0]);
    char reply = 0;
    holds_ = pid_ > 0 && read(ready[0], &reply, 1) == 1 && reply == '1';
    close(ready[0]);
    release_ = release[1];
}

DatabaseHolder::~DatabaseHolder() {
    // Closing comes first, since waiting for a child that has not been released would never end.
    // After the wait, the child has finished with the database.
    if (release_ >= 0) close(release_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
}

void PackageDatabasesTest::MakeDatabases(const QStringList& dataRows,
                                         const QStringList& backupRows) {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("Tavlo"))));
    data_ = dir_.filePath(QStringLiteral("Tavlo/Data.mdb"));
    backup_ = dir_.filePath(QStringLiteral("Tavlo/~Data.mdb"));
    MakeDataDatabase(data_, dataRows);
    MakeDataDatabase(backup_, backupRows);
}

void MakeTable(const QString& path, const QString& createStatement,
               const std::vector<QVariantList>& rows) {
    QFile::remove(path);
    MakePlainDatabase(path, createStatement.toUtf8().constData());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // One transaction covers all the inserts, so SQLite does not commit each row by itself.
    sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
    for (const QVariantList& row : rows) {
        // Makes one placeholder per value: five values give "?,?,?,?,?". A row whose length
        // differs from the table's column count fails at the prepare.
        const QString sql =
            "INSERT INTO Data VALUES (" + QStringList(row.size(), "?").join(",") + ")";
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr), SQLITE_OK);
        for (int i = 0; i < row.size(); ++i) {
            const QVariant& v = row[i];
            // Nulls are handled before the type is looked at, so they are not stored as 0 or empty
            // text. Parameters count from 1, hence i + 1.
            if (v.isNull()) {
                sqlite3_bind_null(stmt, i + 1);
            } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
                sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
            } else {
                const QByteArray text = v.toString().toUtf8();
                // SQLite has to take its own copy, because text is gone before the statement is
                // stepped.
                sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()),
                                  SQLITE_TRANSIENT);
            }
        }
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_DONE);
        // A statement left open would make sqlite3_close refuse to close the database.
        sqlite3_finalize(stmt);
    }
    ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

void MakeDataDatabase(const QString& path, const QStringList& rows) {
    std::vector<QVariantList> values;
    for (const QString& row : rows) {
        QVariantList fields;
        // "0|0|Local OR LAN|/a|" gives five parts, the last one empty text rather than Null. The
        // numbers are bound as text and become integers through the column type. A "|" inside a
        // path would give a sixth part and fail the insert.
        for (const QString& part : row.split(u'|')) fields << part;
        values.push_back(fields);
    }
    MakeTable(path, kCreateDataTable, values);
}

void EncryptDatabase(const QString& path, const QString& password) {
    TQvConnection connection(test::TestStorage());
    // The empty password means the file must still be plain at this point.
    ASSERT_TRUE(connection.Open(path, QString())) << connection.ErrorText().toStdString();
    ASSERT_TRUE(connection.SaveWithPassword(password));
}

QStringList ReadDataRows(const QString& path, const QString& password, Access access) {
    auto connection = std::make_shared<TQvConnection>(test::TestStorage());
    const bool opened = access == Access::ReadOnly ? connection->OpenReadOnly(path, password)
                                                   : connection->Open(path, password);
    // Failures come back as a row of text, so a comparison with the expected rows fails and shows
    // the reason.
    if (!opened) return {QStringLiteral("open failed: ") + connection->ErrorText()};
    TQvDataTableReader reader(connection);
    if (!reader.Open() || !reader.RestartSorted()) return {QStringLiteral("no table Data")};
    QStringList rows;
    DataRow row;
    // The three texts are filled in by one arg call, in a single pass, so a path that itself
    // contains "%5" comes out unchanged.
    while (reader.Next(row))
        rows << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(row.NodeAbsoluteIndex)
                    .arg(row.FileIndex)
                    .arg(row.FileDepositary, row.FPlaceName.toString(),
                         row.FileDescription.toString());
    // Next also returns false on an error, so this tells a broken read from the end of the table.
    // The rows read so far are kept.
    if (reader.Failed()) rows << QStringLiteral("read failed");
    return rows;
}

bool RunSql(const std::shared_ptr<TQvConnection>& connection, const QString& sql, QString* error) {
    TQvQuery query;
    query.SetConnection(connection);
    const bool ok = query.Prepare(sql) && query.Execute();
    // Set on success as well, so callers should go by the return value.
    if (error) *error = query.ErrorText();
    return ok;
}

std::shared_ptr<TQvConnection> OpenForTest(const QString& path, const QString& password,
                                           FileFaults faults) {
    auto connection = std::make_shared<TQvConnection>(TestStorage(std::move(faults)));
    // EXPECT is used because ASSERT cannot return from a function with a result. The caller gets a
    // connection object even when the open failed.
    EXPECT_TRUE(connection->Open(path, password)) << connection->ErrorText().toStdString();
    return connection;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

bool IsPlainSqlite(const QByteArray& bytes) {
    // Only the beginning is compared, so a damaged file that still starts this way counts as plain
    // too.
    return bytes.startsWith(QByteArrayLiteral("SQLite format 3"));
}

QStringList FolderEntries(const QString& folder) {
    // Sorted by name, so that two listings can be compared directly.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

QStringList FilesHolding(const QString& folder, const QByteArray& text) {
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (FileBytes(path).contains(text)) found << path;
    }
    return found;
}

}  // namespace tavlo::test
