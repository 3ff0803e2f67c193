#include "storage/Connection.h"

#include <QFile>
#include <QFileInfo>

#include "common/AtomicFile.h"
#include "common/RegularFile.h"
#include "storage/EncryptedDatabase.h"
#include "storage/PasswordText.h"
#include "storage/SqliteSupport.h"
#include "storage/WriteAheadLog.h"

namespace tavlo {

namespace {

// Enough of the start of a file to tell an encrypted file and SQLite's journal mode.
constexpr qsizetype kFileStartLength = 20;

OpenError Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:
            return OpenError::Damaged;
        default:
            return OpenError::IoError;
    }
}

// The image of the main database: SQLite's own buffer when the database lives in memory,
// else a copy the caller frees. Null with size 0 is an empty database.
struct Image {
    unsigned char* data = nullptr;
    sqlite3_int64 size = -1;
    bool copied = false;
};

Image Serialize(sqlite3* db) {
    Image image;
    image.data = sqlite3_serialize(db, "main", &image.size, SQLITE_SERIALIZE_NOCOPY);
    if (!image.data && image.size != 0) {
        image.data = sqlite3_serialize(db, "main", &image.size, 0);
        image.copied = image.data != nullptr;
    }
    return image;
}

}  // namespace

TQvConnection::TQvConnection(StorageOptions options) : options_(std::move(options)) {}

TQvConnection::~TQvConnection() {
    Close();
}

bool TQvConnection::Fail(OpenError error, const QString& text) {
    Close();
    error_ = error;
    errorText_ = text;
    return false;
}

// SQLite's words ("file is not a database") do not say that the file is damaged.
bool TQvConnection::FailWithCode(int rc, const QString& text) {
    const OpenError error = Classify(rc);
    if (error != OpenError::Damaged) return Fail(error, text);
    const QString file = path_.isEmpty() ? QStringLiteral("The database") : path_;
    return Fail(error, QStringLiteral("%1 is damaged: %2").arg(file, text));
}

bool TQvConnection::Start(const QString& path) {
    Close();
    path_ = path;
    readOnly_ = false;
    error_ = OpenError::None;
    errorText_.clear();
    return InitialiseDataAccess() ||
           Fail(OpenError::IoError, QStringLiteral("The database engine cannot be used"));
}

void TQvConnection::Close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    key_.reset();
    WipePassword(password_);
}

bool TQvConnection::Open(const QString& path, const QString& password, bool exclusive) {
    return OpenFile(path, password, Access::ReadWrite, exclusive);
}

bool TQvConnection::OpenReadOnly(const QString& path, const QString& password) {
    return OpenFile(path, password, Access::ReadOnly, false);
}

bool TQvConnection::OpenFile(const QString& path, const QString& password, Access access,
                             bool exclusive) {
    if (!Start(path)) return false;
    readOnly_ = access == Access::ReadOnly;
    RegularFile file(path);
    if (file.Missing()) return Fail(OpenError::MissingFile, QStringLiteral("No file %1").arg(path));
    QByteArray content;
    if (!file.Read(kFileStartLength, content)) return Fail(OpenError::IoError, file.Error());
    if (HasEncryptedMagic(content) && !(file.FitsIn(options_.maxEncryptedSize) &&
                                        file.ReadRest(options_.maxEncryptedSize, content)))
        return Fail(OpenError::IoError, file.Error());
    if (content.isEmpty()) return Fail(OpenError::Damaged, QStringLiteral("%1 is empty").arg(path));
    password_ = QString(password.constData(), password.size());
    if (HasEncryptedMagic(content)) return OpenEncrypted(content, password);
    const QString log = WriteAheadLogPath(path_);
    if (readOnly_ && (IsWriteAheadLogDatabase(content) || QFileInfo::exists(log)))
        return OpenLoggedCopy(file, std::move(content), log);
    // SQLite opens the file again by its name, right after it was checked here.
    return OpenPlain(exclusive);
}

// SQLite reads a database that has a write-ahead log only through an index it creates
// beside the file, and leaves both there after a read-only use. A reader writes nothing:
// it reads a copy in memory that holds what the log committed. The log is not left out:
// its transactions are part of the database until a writer copies them in.
bool TQvConnection::OpenLoggedCopy(RegularFile& file, QByteArray image, const QString& logPath) {
    if (!(file.FitsIn(options_.maxEncryptedSize) &&
          file.ReadRest(options_.maxEncryptedSize, image)))
        return Fail(OpenError::IoError, file.Error());
    QByteArray log;
    RegularFile logFile(logPath);
    if (!logFile.Missing() && !(logFile.FitsIn(options_.maxEncryptedSize) &&
                                logFile.ReadRest(options_.maxEncryptedSize, log)))
        return Fail(OpenError::IoError, logFile.Error());
    if (const Done applied = ApplyWriteAheadLog(image, log, options_.maxEncryptedSize); !applied)
        return Fail(OpenError::Damaged,
                    QStringLiteral("%1 is damaged: %2").arg(logPath, applied.Why().Text()));
    log.clear();
    return AdoptCopy(image);
}

bool TQvConnection::OpenPlain(bool exclusive) {
    const int flags = readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const int rc = OpenSqliteHandle(path_, flags, &db_);
    if (rc != SQLITE_OK) return FailWithCode(rc, QString::fromUtf8(sqlite3_errstr(rc)));
    if (!CheckCompanionFiles() || !CheckSchema()) return false;
    // A lock taken in exclusive locking mode is kept until the connection closes.
    if (exclusive && !(ExecuteSimple(db_, "PRAGMA locking_mode=EXCLUSIVE") &&
                       ExecuteSimple(db_, "BEGIN EXCLUSIVE") && ExecuteSimple(db_, "COMMIT")))
        return Fail(OpenError::IoError, SqliteErrorText(db_));
    return true;
}

// SQLite opens the journal and the write-ahead files by name when it first reads; one of
// them swapped for a FIFO or a device would stall or flood it as the database would.
bool TQvConnection::CheckCompanionFiles() {
    const QString database = QFile::decodeName(sqlite3_db_filename(db_, "main"));
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QFileInfo companion(database + QLatin1String(suffix));
        if (companion.exists() && !companion.isFile())
            return Fail(OpenError::IoError,
                        QStringLiteral("%1 is not a regular file").arg(companion.filePath()));
    }
    return true;
}

bool TQvConnection::OpenEncrypted(QByteArrayView file, const QString& password) {
    const std::optional<EncryptedHeader> header =
        ParseEncryptedHeader(file, options_.keyDerivation);
    const qsizetype size = DatabaseKey::ImageSize(file);
    if (!header || size < 0)
        return Fail(OpenError::Damaged, QStringLiteral("%1 is damaged").arg(path_));
    if (password.isEmpty())
        return Fail(OpenError::NeedsPassword, QStringLiteral("%1 needs a password").arg(path_));
    std::unique_ptr<DatabaseKey> key = DatabaseKey::ForHeader(password, *header);
    if (!key) return Fail(OpenError::IoError, QStringLiteral("Not enough memory for the key"));
    if (!key->Matches(*header))
        return Fail(OpenError::WrongPassword, QStringLiteral("Wrong password for %1").arg(path_));
    auto* image =
        static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(qMax<qsizetype>(size, 1))));
    if (!image)
        return Fail(OpenError::IoError, QStringLiteral("Not enough memory for %1").arg(path_));
    if (!key->Unseal(file, image)) {
        sqlite3_free(image);
        return Fail(OpenError::Damaged, QStringLiteral("%1 was changed or damaged").arg(path_));
    }
    if (!AdoptImage(image, size)) return false;
    key_ = std::move(key);
    return true;
}

bool TQvConnection::OpenImage(QByteArrayView image) {
    return Start(QString()) && AdoptCopy(image);
}

bool TQvConnection::AdoptCopy(QByteArrayView image) {
    auto* copy = static_cast<unsigned char*>(
        sqlite3_malloc64(sqlite3_uint64(qMax<qsizetype>(image.size(), 1))));
    if (!copy) return Fail(OpenError::IoError, QStringLiteral("Not enough memory"));
    if (!image.isEmpty()) memcpy(copy, image.data(), size_t(image.size()));
    return AdoptImage(copy, image.size());
}

// Takes ownership of an image allocated with sqlite3_malloc64. Read-only, the image in
// memory refuses changes as the file would.
bool TQvConnection::AdoptImage(unsigned char* image, qsizetype size) {
    const int rc = OpenMemoryDatabase(image, size, &db_, readOnly_);
    if (rc != SQLITE_OK) return FailWithCode(rc, QString::fromUtf8(sqlite3_errstr(rc)));
    return CheckSchema();
}

// Reading the schema is where a file that is no database, or a damaged one, shows.
bool TQvConnection::CheckSchema() {
    if (ExecuteSimple(db_, "SELECT count(*) FROM sqlite_schema")) return true;
    const int rc = sqlite3_extended_errcode(db_);
    // Read-only, SQLite may not roll back the write a journal left: the reading stops.
    if (rc == SQLITE_READONLY_ROLLBACK) {
        const char* database = sqlite3_db_filename(db_, "main");
        return Fail(OpenError::IoError,
                    QStringLiteral("%1 has an unfinished write journal %2; it is left as it is, "
                                   "for the next program that writes the package to roll back")
                        .arg(path_, QFile::decodeName(sqlite3_filename_journal(database))));
    }
    return FailWithCode(rc, SqliteErrorText(db_));
}

bool TQvConnection::BeginTransaction() {
    return db_ && ExecuteSimple(db_, "BEGIN");
}

bool TQvConnection::Commit() {
    return db_ && ExecuteSimple(db_, "COMMIT") && Persist();
}

bool TQvConnection::Rollback() {
    return db_ && ExecuteSimple(db_, "ROLLBACK");
}

bool TQvConnection::InTransaction() const {
    return db_ && !sqlite3_get_autocommit(db_);
}

bool TQvConnection::Persist() {
    if (!db_) return false;
    if (!key_) return true;
    errorText_.clear();
    if (InTransaction()) {
        errorText_ = QStringLiteral("A transaction is still open");
        return false;
    }
    return WriteImage(password_);
}

bool TQvConnection::SaveWithPassword(const QString& newPassword) {
    if (!db_ || InTransaction()) return false;
    const bool ok = (newPassword.isEmpty() && !key_) || WriteImage(newPassword);
    Close();
    return ok;
}

// Writes the image to the file: sealed with the connection's key when the password is
// the one it was opened with, with a new key for another password, plain without one.
bool TQvConnection::WriteImage(const QString& password) {
    if (readOnly_) {
        errorText_ = QStringLiteral("%1 was opened read-only").arg(path_);
        return false;
    }
    const Image image = Serialize(db_);
    if (image.size < 0) {
        errorText_ = SqliteErrorText(db_);
        return false;
    }
    // A file read in place may be in write-ahead-log mode; written whole, it has no log.
    if (image.copied) MarkAsRollbackJournal(reinterpret_cast<char*>(image.data), image.size);
    // A file we would refuse to open again is not written at all.
    if (!password.isEmpty() &&
        kEncryptedHeaderSize + image.size + kSealTagSize > options_.maxEncryptedSize) {
        if (image.copied) sqlite3_free(image.data);
        errorText_ = QStringLiteral("%1 would be larger than %2 bytes encrypted")
                         .arg(path_)
                         .arg(options_.maxEncryptedSize);
        return false;
    }
    std::unique_ptr<DatabaseKey> fresh;
    if (!password.isEmpty() && (!key_ || password != password_))
        fresh = DatabaseKey::ForNewFile(password, options_.keyDerivation);
    const DatabaseKey* key = fresh ? fresh.get() : key_.get();
    if (!password.isEmpty() && !key) {
        if (image.copied) sqlite3_free(image.data);
        errorText_ = QStringLiteral("Not enough memory for the key");
        return false;
    }
    AtomicFileWriter writer(path_, {}, options_.faults);
    if (password.isEmpty())
        writer.Write(reinterpret_cast<const char*>(image.data), qsizetype(image.size));
    else
        writer.Write(key->Seal(image.data, size_t(image.size)));
    if (image.copied) sqlite3_free(image.data);
    if (writer.Commit()) return true;
    errorText_ = writer.Error();
    return false;
}

}  // namespace tavlo
