/*
 * Opens SQLite databases and runs small jobs on them, turning failed opens and statements into
 * messages that carry a cause. OpenConnection and ExecStatement pass the caller's password through
 * ResolvePassword before OpenResolved makes the connection, which is then shared with a query that
 * prepares statements on it. The record and sort functions work instead on a dataset the caller
 * already has open. Nothing is kept here between calls: state lives in the query, dataset or flags
 * passed in.
 */
#include "storage/Database.h"

#include <QFileInfo>

#include "common/PersonInterface.h"
#include "storage/SqliteSupport.h"
#include "storage/WriteAheadLog.h"

namespace tavlo {

namespace {

// Uses the password exactly as given. Callers holding a package password resolve it first;
// AttachOwnConnection passes on the one its current connection already uses.
Opened<std::shared_ptr<TQvConnection>> OpenResolved(const QString& path, const QString& password,
                                                    bool exclusive,
                                                    const StorageOptions& options = {}) {
    auto connection = std::make_shared<TQvConnection>(options);
    if (connection->Open(path, password, exclusive)) return connection;
    return OpenFailure{{kShortConnectionMessage, connection->ErrorText()}, connection->Error()};
}

}  // namespace

QString ConnectionMessage(const QString& cause) {
    return kShortConnectionMessage + u'\n' + cause;
}

QString ErrorNamingFile(const QString& text, const QString& path) {
    // For path /p/Data.mdb, "disk full" becomes "/p/Data.mdb: disk full"; a text that already
    // contains the path is left alone, so the file is not named twice.
    return text.contains(path) ? text : path + QStringLiteral(": ") + text;
}

Opened<std::shared_ptr<TQvConnection>> OpenConnection(const QString& path,
                                                      const std::optional<QString>& password,
                                                      const StorageOptions& options) {
    return OpenResolved(path, ResolvePassword(path, password), false, options);
}

Opened<void> OpenQuery(TQvQuery& query, const QString& statement, const QString& path,
                       const std::optional<QString>& password, const StorageOptions& options) {
    const Opened<std::shared_ptr<TQvConnection>> connection =
        OpenConnection(path, password, options);
    if (!connection) return connection.Why();
    query.SetConnection(*connection);
    if (query.Prepare(statement)) return {};
    // The text is built before Release, while the query still has the connection its error came
    // from.
    const QString why = ErrorNamingFile(query.ErrorText(), path);
    query.Release();
    return OpenFailure{{kShortConnectionMessage, why}, OpenError::Damaged};
}

Done ExecStatement(const QString& statement, const QString& path,
                   const std::optional<QString>& password, bool exclusive,
                   const QString& failureMessage) {
    const Opened<std::shared_ptr<TQvConnection>> connection =
        OpenResolved(path, ResolvePassword(path, password), exclusive);
    // Only the cause is carried over; the caller's message replaces the short connection message.
    if (!connection) return Failure{failureMessage, connection.Why().cause};
    TQvQuery query;
    query.SetConnection(*connection);
    if (query.Prepare(statement) && query.Execute()) return {};
    return Failure{failureMessage, ErrorNamingFile(query.ErrorText(), path)};
}

Done ReopenQuery(TQvQuery& query, const QString& statement) {
    if (query.Prepare(statement)) return {};
    // A query without a connection has no path to name, so its error text then goes out as it is.
    const auto connection = query.Connection();
    return Failure{
        kShortConnectionMessage,
        connection ? ErrorNamingFile(query.ErrorText(), connection->Path()) : query.ErrorText()};
}

bool ExecSql(TQvQuery& query, const QString& statement) {
    return query.Prepare(statement) && query.Execute();
}

bool DeleteAll(TQvQuery& query, Table table, PersonInterface& person) {
    // Lives until the return, so the hourglass covers the whole delete.
    const BusyCursor busy(person);
    return ExecSql(query, QStringLiteral("Delete from ") + QLatin1String(TableName(table)));
}

Outcome<std::shared_ptr<TQvConnection>> AttachOwnConnection(TQvQuery& query) {
    // Holding the old connection here keeps it alive while the query is on the new one, so it can
    // be put back if the statement does not prepare there.
    const std::shared_ptr<TQvConnection> current = query.Connection();
    std::shared_ptr<TQvConnection> own;
    if (current) {
        Opened<std::shared_ptr<TQvConnection>> opened =
            OpenResolved(current->Path(), current->Password(), false);
        if (opened) own = std::move(*opened);
    }
    const QString statement = query.Statement();
    if (own) {
        query.SetConnection(own);
        // A query without a statement has nothing to prepare, so the new connection alone is
        // success.
        if (statement.isEmpty() || query.Prepare(statement)) return own;
        query.SetConnection(current);
        if (!statement.isEmpty()) query.Prepare(statement);
    }
    // Reached when the query had no connection, when the second one did not open, or when the
    // statement failed on it; the cause is left empty in all three cases.
    return Failure{kShortConnectionMessage, {}, PersonInterface::Icon::Warning};
}

namespace {

QVariantList ReadAsTexts(const TQvDataset& dataset, int record) {
    QVariantList texts;
    for (int field = 0; field < dataset.FieldCount(); ++field)
        texts << dataset.Value(record, field).toString();
    return texts;
}

// Turns texts from ReadAsTexts into values to post. A number field that read as empty becomes 0,
// while "12" goes on as the text "12".
QVariantList AsStored(const TQvDataset& dataset, QVariantList texts) {
    for (int field = 0; field < dataset.FieldCount(); ++field)
        if (texts[field].toString().isEmpty())
            texts[field] =
                dataset.IsTextField(field) ? QVariant(QString(QLatin1String(""))) : QVariant(0);
    return texts;
}

bool ExchangeWith(TQvDataset& dataset, int neighbour) {
    const int record = dataset.RecNo();
    // Both numbers need the check: at record 0 MoveRecordUp asks for neighbour -1, and with a
    // current record of -1 MoveRecordDown would ask for neighbour 0, which looks valid.
    if (record < 0 || neighbour < 0 || neighbour >= dataset.RecordCount()) return false;
    // Both records are read before either is posted; otherwise the second post would write back
    // values the first had just put there.
    const QVariantList mine = ReadAsTexts(dataset, record);
    const QVariantList theirs = ReadAsTexts(dataset, neighbour);
    const bool posted = dataset.Post(record, AsStored(dataset, theirs)) &&
                        dataset.Post(neighbour, AsStored(dataset, mine));
    dataset.MoveTo(neighbour);
    return posted;
}

}  // namespace

bool MoveRecordUp(TQvDataset& dataset) {
    return ExchangeWith(dataset, dataset.RecNo() - 1);
}

bool MoveRecordDown(TQvDataset& dataset) {
    return ExchangeWith(dataset, dataset.RecNo() + 1);
}

void ToggleColumnSort(std::vector<bool>& flags, TQvDataset& dataset, int column) {
    if (!dataset.IsOpen() || dataset.RecordCount() == 0) return;
    if (column < 0 || column >= dataset.FieldCount()) return;
    // Flags grow on demand and new ones start clear. A first click on column 2 with no flags yet
    // makes three, sets the third and sorts ascending; the next click clears it and sorts
    // descending.
    if (flags.size() <= size_t(column)) flags.resize(size_t(column) + 1, false);
    const bool ascending = !flags[size_t(column)];
    flags[size_t(column)] = ascending;
    dataset.SortBy(column, ascending);
}

Done FoldInWriteAheadLog(const QString& path) {
    const QString log = WriteAheadLogPath(path);
    if (!QFileInfo::exists(log)) return {};
    TQvConnection connection;
    if (!connection.Open(path, QString())) {
        // An encrypted file is recognised by its refusal to open without a password, and counts as
        // done.
        if (connection.Error() == OpenError::NeedsPassword) return {};
        return Failure{{},
                       QStringLiteral("%1 cannot take in its write-ahead log %2: %3")
                           .arg(path, log, connection.ErrorText())};
    }
    // Closing the last connection makes SQLite copy the log into the file and delete it, so a log
    // that still exists afterwards means another connection is open.
    connection.Close();
    if (!QFileInfo::exists(log)) return {};
    return Failure{{},
                   QStringLiteral("Another program has %1 open: its write-ahead log %2 stays "
                                  "beside it until that program closes the database")
                       .arg(path, log)};
}

bool IsDataAccessAvailable() {
    return InitialiseDataAccess();
}

}  // namespace tavlo
