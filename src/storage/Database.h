#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "common/Outcome.h"
#include "storage/Connection.h"
#include "storage/Dataset.h"
#include "storage/PasswordText.h"
#include "storage/Query.h"
#include "storage/Statements.h"

namespace tavlo {

// The operations every database of the program is reached through. A password argument
// is the package's: only the package's own databases take it (ResolvePassword). The
// password goes to the connection object only, never into any text.

inline const QString kShortConnectionMessage = QStringLiteral("Database connected error!");

// "Database connected error!" with the real cause under it: wrong password, a damaged
// file, a missing one, one that cannot be read. (Advice about Windows data-access
// components, which the message once carried, never applies here.)
QString ConnectionMessage(const QString& cause);

// An error text that names the file it is about: SQLite's own texts do not.
QString ErrorNamingFile(const QString& text, const QString& path);

// Why a database did not open: the connection message with the cause naming the file,
// and the kind, which callers tell apart (a wrong password from a damaged file).
struct OpenFailure : Failure {
    OpenError kind = OpenError::Damaged;
};
template <class T>
using Opened = Outcome<T, OpenFailure>;
// The kind of an attempt: None when it opened.
template <class T>
OpenError KindOf(const Opened<T>& opened) {
    return opened ? OpenError::None : opened.Why().kind;
}

// An open connection, or why not. No message.
Opened<std::shared_ptr<TQvConnection>> OpenConnection(
    const QString& path, const std::optional<QString>& password = std::nullopt,
    const StorageOptions& options = {});

// Gives the query its own connection to the file and prepares the statement on it. On
// failure the query is left without connection; a statement that does not prepare on a
// connection that opened makes the file Damaged.
Opened<void> OpenQuery(TQvQuery& query, const QString& statement, const QString& path,
                       const std::optional<QString>& password = std::nullopt,
                       const StorageOptions& options = {});

// Runs one statement on a connection of its own, locked against every other connection
// when exclusive. The failure is failureMessage with the cause under it.
Done ExecStatement(const QString& statement, const QString& path,
                   const std::optional<QString>& password, bool exclusive,
                   const QString& failureMessage);

// Prepares another statement on the connection the query already has; the failure is the
// connection message with the cause.
Done ReopenQuery(TQvQuery& query, const QString& statement);

// Runs a statement on the query's connection. No message: the caller handles failure.
[[nodiscard]] bool ExecSql(TQvQuery& query, const QString& statement);

// Empties a table ("Delete from " + its name) with the hourglass shown to the person.
[[nodiscard]] bool DeleteAll(TQvQuery& query, Table table, PersonInterface& person);

// Gives the query a new connection of its own to the same database, for a transaction,
// and prepares its statement again there. On failure the query is unchanged, and the
// failure is the short connection message (a warning).
Outcome<std::shared_ptr<TQvConnection>> AttachOwnConnection(TQvQuery& query);

// Exchange every field of the current record with the record before (after) it and post
// both; the current record follows the moved values. Nothing at the first (last) record.
// A value read as empty text is stored as empty text in a text field and 0 in any other.
bool MoveRecordUp(TQvDataset& dataset);
bool MoveRecordDown(TQvDataset& dataset);

// A click on a column title of the grid: sorts by that column ascending when its flag
// was clear, descending when set, and flips the flag. Nothing on a closed or empty dataset.
void ToggleColumnSort(std::vector<bool>& flags, TQvDataset& dataset, int column);

// SQLite reads the write-ahead log beside a database file over whatever file bears its
// name, so a new file must not be put in place beside the log of the old one. Copies the
// log into the file and removes it with its index, as SQLite does when the last connection
// closes. Done when no log is left beside the file (an encrypted file has none: SQLite
// never opens it by its name); the failure's cause says why the log stays: another
// program has the database open, or the file cannot take it in.
Done FoldInWriteAheadLog(const QString& path);

// Whether the database engine and the cryptography library can be used.
bool IsDataAccessAvailable();

}  // namespace tavlo
