#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

#include "storage/Connection.h"

namespace tavlo {

// The rows of one select on a single table, held in memory for a grid, with a current
// record. Changes are written to the table row by row as they are made. The statement
// must begin with "select "; the dataset reads each row's rowid beside it.
class TQvDataset {
  public:
    bool Open(std::shared_ptr<TQvConnection> connection, const QString& statement);
    void Close();
    bool IsOpen() const { return connection_ != nullptr; }
    const std::shared_ptr<TQvConnection>& Connection() const { return connection_; }
    const QString& Statement() const { return statement_; }

    int RecordCount() const { return int(rows_.size()); }
    int FieldCount() const { return int(fields_.size()); }
    QString FieldName(int field) const { return fields_[size_t(field)].name; }
    // Whether the field's column holds text (by its declared type, as SQLite decides).
    bool IsTextField(int field) const { return fields_[size_t(field)].text; }

    // The current record, -1 when there is none.
    int RecNo() const { return current_; }
    void MoveTo(int record);

    // A Null value is an invalid QVariant.
    QVariant Value(int record, int field) const {
        return rows_[size_t(record)].values[size_t(field)];
    }
    // Stores values (one per field) into a record and posts them.
    bool Post(int record, const QVariantList& values);
    // Adds a record after the last one and makes it current.
    bool Append(const QVariantList& values);
    // Deletes a record; the current record stays on the same position where possible.
    bool Delete(int record);

    // Orders the records in memory by a field, as a client-side sort does; the current
    // record stays the same record.
    void SortBy(int field, bool ascending);

    const QString& ErrorText() const { return error_; }

  private:
    struct Field {
        QString name;    // as the statement names it
        QString column;  // the table's own column behind it; empty for an expression
        bool text = false;
    };
    struct Row {
        qint64 rowid = 0;
        QVariantList values;
    };

    bool Run(const QString& sql, const QVariantList& values, std::optional<qint64> rowid);
    QString UpdateStatement() const;
    QString InsertStatement() const;

    std::shared_ptr<TQvConnection> connection_;
    QString statement_;
    QString table_;
    std::vector<Field> fields_;
    std::vector<Row> rows_;
    int current_ = -1;
    QString error_;
};

}  // namespace tavlo
