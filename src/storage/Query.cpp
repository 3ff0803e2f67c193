/*
 * Wraps one prepared SQLite statement at a time and turns SQLite's result codes into a bool plus
 * an error text. A caller sets a connection, prepares, binds, and then either steps and reads
 * columns row by row or executes to the end. A failure is recorded as non-empty error text, so the
 * end of the rows and an error, which both make Step return false, are told apart by Failed.
 */
#include "storage/Query.h"

namespace tavlo {

void TQvQuery::SetConnection(std::shared_ptr<TQvConnection> connection) {
    // The statement belongs to the old connection, so it is finalised before that connection may
    // be dropped.
    Close();
    connection_ = std::move(connection);
}

bool TQvQuery::Prepare(const QString& statement) {
    Close();
    text_ = statement;
    if (!connection_ || !connection_->IsOpen()) {
        error_ = QStringLiteral("No open connection");
        return false;
    }
    const QByteArray sql = statement.toUtf8();
    // SQLite returns OK with no statement for blank or comment-only text; that counts as a failure
    // too, so a true result means there is something to step.
    if (sqlite3_prepare_v3(connection_->Handle(), sql.constData(), int(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) != SQLITE_OK ||
        !statement_)
        return Fail();
    return true;
}

void TQvQuery::Close() {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
    text_.clear();
    error_.clear();
}

void TQvQuery::Release() {
    Close();
    connection_.reset();
}

bool TQvQuery::Fail() {
    error_ = connection_ ? QString::fromUtf8(sqlite3_errmsg(connection_->Handle()))
                         : QStringLiteral("No open connection");
    // Failed tests only whether this text is empty, so a failure must not leave it empty.
    if (error_.isEmpty()) error_ = QStringLiteral("Statement failed");
    return false;
}

void TQvQuery::BindInteger(int index, qint64 value) {
    sqlite3_bind_int64(statement_, index, value);
}

void TQvQuery::BindText(int index, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    // SQLite takes its own copy here, because utf8 is gone when this method returns.
    sqlite3_bind_text64(statement_, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                        SQLITE_TRANSIENT, SQLITE_UTF8);
}

void TQvQuery::BindNull(int index) {
    sqlite3_bind_null(statement_, index);
}

void TQvQuery::BindValue(int index, const QVariant& value) {
    if (value.isNull()) return BindNull(index);
    switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return BindInteger(index, value.toLongLong());
        case QMetaType::Double:
            sqlite3_bind_double(statement_, index, value.toDouble());
            return;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            sqlite3_bind_blob64(statement_, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                SQLITE_TRANSIENT);
            return;
        }
        default:
            return BindText(index, value.toString());
    }
}

bool TQvQuery::Step() {
    if (!statement_) return false;
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail();
    return false;
}

bool TQvQuery::Execute() {
    if (!statement_) return false;
    Reset();
    while (Step()) {
    }
    if (Failed()) return false;
    // Read-only statements and changes inside a transaction skip the write-back. A failed
    // write-back makes Execute return false although the statement itself ran.
    if (!sqlite3_stmt_readonly(statement_) && !connection_->InTransaction() &&
        !connection_->Persist()) {
        error_ = connection_->ErrorText();
        return false;
    }
    return true;
}

void TQvQuery::Reset() {
    error_.clear();
    if (statement_) sqlite3_reset(statement_);
}

int TQvQuery::ColumnCount() const {
    return statement_ ? sqlite3_column_count(statement_) : 0;
}

QString TQvQuery::ColumnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(statement_, column));
}

int TQvQuery::ColumnIndex(const QString& name) const {
    for (int column = 0; column < ColumnCount(); ++column)
        if (name.compare(ColumnName(column), Qt::CaseInsensitive) == 0) return column;
    return -1;
}

bool TQvQuery::IsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

QString TQvQuery::Text(int column) const {
    return QString::fromUtf8(RawText(column));
}

QByteArrayView TQvQuery::RawText(int column) const {
    // The text is fetched before its length: sqlite3_column_text may convert the value to UTF-8,
    // and the byte count must be that of the converted text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? QByteArrayView(text, sqlite3_column_bytes(statement_, column)) : QByteArrayView();
}

qint64 TQvQuery::Integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

}  // namespace tavlo
