/*
 * Loads all rows of a select into memory together with their rowids, and writes each later change
 * straight back to the table through that rowid. Open reads the column origins from SQLite; the
 * update and insert texts are built from them, and Run binds the values in the same order. The
 * rows in memory change only after the database has accepted the write, so the two stay in step.
 * Sorting touches the memory alone.
 */
#include "storage/Dataset.h"

#include <QSet>
#include <algorithm>

#include "storage/Query.h"

namespace tavlo {

namespace {

// Quotes inside the name are doubled, so a"b becomes "a""b" and cannot end the identifier early.
QString QuoteIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// SQLite's own rule for a column's affinity from its declared type.
bool DeclaresText(const char* declared) {
    const QString type = QString::fromUtf8(declared).toUpper();
    // INT is looked for first because it wins in SQLite: a type such as CHARINT is an integer. An
    // expression has no declared type and so is not text.
    if (type.contains(QLatin1String("INT"))) return false;
    return type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) ||
           type.contains(QLatin1String("TEXT"));
}

QVariant ColumnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return qlonglong(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, column);
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                              sqlite3_column_bytes(statement, column));
        case SQLITE_TEXT:
            return QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                sqlite3_column_bytes(statement, column));
        default:
            return {};
    }
}

// Null, then numbers, then texts, then blobs: the order SQLite sorts values in.
int Rank(const QVariant& value) {
    if (value.isNull()) return 0;
    switch (value.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Double:
            return 1;
        case QMetaType::QByteArray:
            return 3;
        default:
            return 2;
    }
}

// Values of different ranks are ordered by rank alone, so the text "5" comes after the number 10.
// Texts compare by character code with case, which puts "B" before "a".
int CompareValues(const QVariant& a, const QVariant& b) {
    const int rankA = Rank(a);
    const int rankB = Rank(b);
    if (rankA != rankB) return rankA < rankB ? -1 : 1;
    switch (rankA) {
        case 1: {
            const double x = a.toDouble();
            const double y = b.toDouble();
            return x < y ? -1 : (y < x ? 1 : 0);
        }
        case 2:
            return a.toString().compare(b.toString());
        case 3:
            return a.toByteArray().compare(b.toByteArray());
        default:
            return 0;
    }
}

}  // namespace

bool TQvDataset::Open(std::shared_ptr<TQvConnection> connection, const QString& statement) {
    Close();
    error_.clear();
    const QLatin1String select("select ");
    if (!connection || !connection->IsOpen() ||
        !statement.startsWith(select, Qt::CaseInsensitive)) {
        error_ = QStringLiteral("Cannot open %1").arg(statement);
        return false;
    }
    // The rowid goes in front as column 0: "select * from Data" becomes "select rowid, * from
    // Data". The loops below start at column 1 to keep it out of the fields.
    const QByteArray sql = ("select rowid, " + statement.mid(select.size())).toUtf8();
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(connection->Handle(), sql.constData(), int(sql.size()), &query,
                           nullptr) != SQLITE_OK) {
        error_ = QString::fromUtf8(sqlite3_errmsg(connection->Handle()));
        sqlite3_finalize(query);
        return false;
    }
    const int columns = sqlite3_column_count(query);
    QSet<QString> tables;
    for (int column = 1; column < columns; ++column) {
        // SQLite gives a null origin for an expression; its field then has an empty column name,
        // which keeps it out of every write.
        const char* origin = sqlite3_column_origin_name(query, column);
        const char* table = sqlite3_column_table_name(query, column);
        fields_.push_back({QString::fromUtf8(sqlite3_column_name(query, column)),
                           QString::fromUtf8(origin),
                           DeclaresText(sqlite3_column_decltype(query, column))});
        if (table) tables.insert(QString::fromUtf8(table));
    }
    // Rows can be written back only when every column comes from the one table.
    if (tables.size() == 1) table_ = *tables.begin();
    int rc;
    while ((rc = sqlite3_step(query)) == SQLITE_ROW) {
        Row row{sqlite3_column_int64(query, 0), {}};
        for (int column = 1; column < columns; ++column) row.values << ColumnValue(query, column);
        rows_.push_back(std::move(row));
    }
    // The message is taken before the statement is finalized. Close leaves error_ alone, so the
    // text outlives the clearing of the rows read so far.
    if (rc != SQLITE_DONE) error_ = QString::fromUtf8(sqlite3_errmsg(connection->Handle()));
    sqlite3_finalize(query);
    if (rc != SQLITE_DONE) {
        Close();
        return false;
    }
    // The connection is stored last, so IsOpen is true only once all rows have been read.
    connection_ = std::move(connection);
    statement_ = statement;
    current_ = rows_.empty() ? -1 : 0;
    return true;
}

void TQvDataset::Close() {
    connection_.reset();
    statement_.clear();
    table_.clear();
    fields_.clear();
    rows_.clear();
    current_ = -1;
}

void TQvDataset::MoveTo(int record) {
    if (record >= 0 && record < RecordCount()) current_ = record;
}

// Parameters are numbered over the fields that have a column, and the rowid takes the next number.
// Columns A and B of table T give: update "T" set "A"=?1,"B"=?2 where rowid=?3.
QString TQvDataset::UpdateStatement() const {
    QStringList assignments;
    for (const Field& field : fields_)
        if (!field.column.isEmpty())
            assignments << QuoteIdentifier(field.column) +
                               QStringLiteral("=?%1").arg(assignments.size() + 1);
    return QStringLiteral("update %1 set %2 where rowid=?%3")
        .arg(QuoteIdentifier(table_), assignments.join(u','))
        .arg(assignments.size() + 1);
}

// The rowid is left out, so SQLite chooses it and Append asks for it afterwards.
QString TQvDataset::InsertStatement() const {
    QStringList columns;
    QStringList parameters;
    for (const Field& field : fields_) {
        if (field.column.isEmpty()) continue;
        columns << QuoteIdentifier(field.column);
        parameters << QStringLiteral("?%1").arg(parameters.size() + 1);
    }
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(QuoteIdentifier(table_), columns.join(u','), parameters.join(u','));
}

// Runs a write with the values of the fields that have a column, then the rowid if given.
bool TQvDataset::Run(const QString& sql, const QVariantList& values, std::optional<qint64> rowid) {
    // An empty value list passes because Delete binds only a rowid. A select whose columns come
    // from no table or from several has an empty table_ and is refused here.
    if (!IsOpen() || table_.isEmpty() || (!values.isEmpty() && values.size() != FieldCount())) {
        error_ = QStringLiteral("The records cannot be changed");
        return false;
    }
    TQvQuery query;
    query.SetConnection(connection_);
    if (!query.Prepare(sql)) {
        error_ = query.ErrorText();
        return false;
    }
    int parameter = 0;
    // The counter moves only for fields with a column, matching the numbers in the statement. With
    // an expression between A and B, B is still bound to ?2.
    for (int field = 0; field < values.size(); ++field)
        if (!fields_[size_t(field)].column.isEmpty()) query.BindValue(++parameter, values[field]);
    if (rowid) query.BindInteger(++parameter, *rowid);
    if (!query.Execute()) {
        error_ = query.ErrorText();
        return false;
    }
    return true;
}

bool TQvDataset::Post(int record, const QVariantList& values) {
    if (record < 0 || record >= RecordCount() || values.size() != FieldCount()) return false;
    Row& row = rows_[size_t(record)];
    // A refused write returns before the row in memory is touched, so the grid keeps showing the
    // old values.
    if (!Run(UpdateStatement(), values, row.rowid)) return false;
    row.values = values;
    return true;
}

bool TQvDataset::Append(const QVariantList& values) {
    if (values.size() != FieldCount() || !Run(InsertStatement(), values, std::nullopt))
        return false;
    // This must directly follow the insert, since another insert on the same connection would
    // change the answer. Later posts and deletes of the record rely on this rowid.
    rows_.push_back({sqlite3_last_insert_rowid(connection_->Handle()), values});
    current_ = RecordCount() - 1;
    return true;
}

bool TQvDataset::Delete(int record) {
    if (record < 0 || record >= RecordCount()) return false;
    if (!Run(QStringLiteral("delete from %1 where rowid=?1").arg(QuoteIdentifier(table_)), {},
             rows_[size_t(record)].rowid))
        return false;
    rows_.erase(rows_.begin() + record);
    // With three records and the last one current, deleting it moves current_ from 2 to 1;
    // deleting the only record gives -1. If an earlier record goes, the position stays and the
    // following record becomes current.
    current_ = std::min(current_, RecordCount() - 1);
    return true;
}

void TQvDataset::SortBy(int field, bool ascending) {
    if (field < 0 || field >= FieldCount()) return;
    // Sorting moves the rows, so the current record is remembered by its rowid and looked up again
    // afterwards.
    const qint64 currentRowid = current_ >= 0 ? rows_[size_t(current_)].rowid : 0;
    std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) {
        const int order = CompareValues(a.values[field], b.values[field]);
        // Descending order reverses the test instead of the finished list, so records with equal
        // values keep their earlier order both ways.
        return ascending ? order < 0 : order > 0;
    });
    if (current_ < 0) return;
    const auto found = std::find_if(rows_.begin(), rows_.end(),
                                    [&](const Row& row) { return row.rowid == currentRowid; });
    current_ = int(found - rows_.begin());
}

}  // namespace tavlo
