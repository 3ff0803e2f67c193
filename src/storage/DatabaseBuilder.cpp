#include "storage/DatabaseBuilder.h"

#include "common/Utf8Bytes.h"
#include "storage/EncryptedDatabase.h"
#include "storage/PasswordText.h"
#include "storage/RowInserter.h"
#include "storage/SqliteSupport.h"
#include "storage/Statements.h"

namespace tavlo {

TQvDatabaseBuilder::TQvDatabaseBuilder(StorageOptions options) : options_(std::move(options)) {}

TQvDatabaseBuilder::~TQvDatabaseBuilder() {
    Abandon();
}

void TQvDatabaseBuilder::Abandon() {
    inserter_.reset();
    sqlite3_close(db_);
    db_ = nullptr;
    file_.reset();  // removes the unfinished temporary file
    WipePassword(password_);
}

bool TQvDatabaseBuilder::Fail(const QString& text) {
    error_ = text;
    Abandon();
    return false;
}

bool TQvDatabaseBuilder::FailSqlite() {
    return Fail(SqliteErrorText(db_));
}

bool TQvDatabaseBuilder::Begin(const QString& target, const std::optional<QString>& password,
                               FileMode mode) {
    Abandon();
    error_.clear();
    target_ = target;
    password_ = ResolvePassword(target, password);
    const bool encrypted = !password_.isEmpty();
    mode_ = std::move(mode);
    mode_.secret = mode_.secret || encrypted;
    if (encrypted) {
        if (OpenMemoryDatabase(nullptr, 0, &db_) != SQLITE_OK)
            return Fail(QStringLiteral("Cannot build the database in memory"));
    } else {
        file_ = std::make_unique<AtomicFileWriter>(target, mode_, options_.faults);
        if (file_->Failed()) return Fail(file_->Error());
        if (OpenSqliteHandle(file_->TemporaryPath(), SQLITE_OPEN_READWRITE, &db_) != SQLITE_OK)
            return Fail(QStringLiteral("Cannot create a database beside %1").arg(target));
    }
    // No journal needs to survive a crash: until Finish the new file is not in place. The
    // connection's defensive mode refuses journal_mode=OFF, and one kept in memory costs
    // next to nothing on a new file and leaves no file behind when a write fails. Large
    // pages suit one table of a million short rows written and read in order: fewer pages
    // to split and to step through, and any SQLite reads them.
    if (!ExecuteSimple(db_, "PRAGMA page_size=65536") ||
        !ExecuteSimple(db_, "PRAGMA journal_mode=MEMORY") ||
        !ExecuteSimple(db_, "PRAGMA synchronous=OFF") || !ExecuteSimple(db_, kCreatePackageTable) ||
        !ExecuteSimple(db_, "BEGIN"))
        return FailSqlite();
    inserter_ = RowInserter::Start(db_);
    return inserter_ || FailSqlite();
}

bool TQvDatabaseBuilder::Add(qint64 nodeAbsoluteIndex, qint64 fileIndex,
                             QAnyStringView fileDepositary, QAnyStringView fPlaceName,
                             QAnyStringView fileDescription) {
    if (!inserter_) return false;
    // Loaded texts are UTF-8 already and are taken as they are; others are converted.
    std::string converted[3];
    if (inserter_->Add(nodeAbsoluteIndex, fileIndex, Utf8Bytes(fileDepositary, converted[0]),
                       Utf8Bytes(fPlaceName, converted[1]),
                       Utf8Bytes(fileDescription, converted[2])))
        return true;
    return FailSqlite();  // the inserter stores nothing more once an insert failed
}

bool TQvDatabaseBuilder::Finish() {
    if (!inserter_) return false;
    if (!inserter_->Finish()) return FailSqlite();
    inserter_.reset();
    if (!ExecuteSimple(db_, "COMMIT")) return FailSqlite();
    if (!password_.isEmpty()) return WriteEncrypted();
    if (sqlite3_close(db_) != SQLITE_OK) return FailSqlite();
    db_ = nullptr;
    if (!file_->Commit()) return Fail(file_->Error());
    file_.reset();
    return true;
}

bool TQvDatabaseBuilder::WriteEncrypted() {
    sqlite3_int64 size = 0;
    const unsigned char* image = sqlite3_serialize(db_, "main", &size, SQLITE_SERIALIZE_NOCOPY);
    if (!image) return FailSqlite();
    const std::unique_ptr<DatabaseKey> key =
        DatabaseKey::ForNewFile(password_, options_.keyDerivation);
    if (!key) return Fail(QStringLiteral("Not enough memory for the key"));
    const Done written =
        WriteFileAtomically(target_, key->Seal(image, size_t(size)), mode_, options_.faults);
    Abandon();
    return written || Fail(written.Why().Text());
}

}  // namespace tavlo
