#pragma once

#include <sqlite3.h>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <memory>

#include "storage/Connection.h"

namespace tavlo {

// One statement on a connection: prepared once, bound, stepped row by row, read by
// column, reset and run again. The query keeps its connection after Close, so the next
// statement runs on the same one; Release lets the connection go too.
class TQvQuery {
  public:
    TQvQuery() = default;
    ~TQvQuery() { Close(); }
    TQvQuery(const TQvQuery&) = delete;
    TQvQuery& operator=(const TQvQuery&) = delete;

    void SetConnection(std::shared_ptr<TQvConnection> connection);
    const std::shared_ptr<TQvConnection>& Connection() const { return connection_; }

    // Prepares a statement on the connection; its text stays readable as Statement().
    bool Prepare(const QString& statement);
    bool IsOpen() const { return statement_ != nullptr; }
    const QString& Statement() const { return text_; }
    // Finalises the statement and clears its text; the connection stays.
    void Close();
    // Closes and drops the connection.
    void Release();

    // Parameters count from 1. Texts are copied.
    void BindInteger(int index, qint64 value);
    void BindText(int index, const QString& value);
    void BindNull(int index);
    // Binds by the value's type; an invalid or null QVariant binds Null.
    void BindValue(int index, const QVariant& value);

    // Moves to the next row: true while there is one; false at the end or on failure.
    bool Step();
    // Runs the statement to its end from the start. A change made outside a transaction
    // on an encrypted database is written back at once.
    bool Execute();
    // Back to before the first row; bindings stay.
    void Reset();

    int ColumnCount() const;
    QString ColumnName(int column) const;
    // The column of that name, ignoring case as SQLite does; -1 when there is none.
    int ColumnIndex(const QString& name) const;
    // Column reads of the current row. Null reads as empty text and as 0.
    bool IsNull(int column) const;
    QString Text(int column) const;
    qint64 Integer(int column) const;
    // The column's UTF-8 bytes, valid until the next step.
    QByteArrayView RawText(int column) const;

    bool Failed() const { return !error_.isEmpty(); }
    const QString& ErrorText() const { return error_; }

  private:
    bool Fail();

    std::shared_ptr<TQvConnection> connection_;
    sqlite3_stmt* statement_ = nullptr;
    QString text_;
    QString error_;
};

}  // namespace tavlo
