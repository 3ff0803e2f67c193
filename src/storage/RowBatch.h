#pragma once

#include <sqlite3.h>
#include <QByteArrayView>
#include <QtGlobal>
#include <string>
#include <vector>

namespace tavlo {

// Rows of table Data gathered in memory: the node index, the record index and three
// UTF-8 texts each, the texts of all rows in one buffer.
class RowBatch {
  public:
    void Add(qint64 node, qint64 index, QByteArrayView kind, QByteArrayView path,
             QByteArrayView description);
    void Clear();
    size_t Size() const { return rows_.size(); }
    bool Empty() const { return rows_.empty(); }

    qint64 Node(size_t row) const { return rows_[row].node; }
    qint64 Index(size_t row) const { return rows_[row].index; }
    // text 0: kind, 1: path, 2: description
    QByteArrayView Text(size_t row, int text) const;

  private:
    struct Row {
        qint64 node;
        qint64 index;
        size_t ends[3];  // where each text ends in bytes_
    };
    std::string bytes_;
    std::vector<Row> rows_;
};

// Registers on db a read-only table, kRowBatchTable, that shows the batch *current
// points at when a statement starts reading it. One "insert ... select" then stores a
// whole batch: SQLite opens its cursors and finds the last row id once per statement,
// which a row-by-row insert pays for every row.
bool RegisterRowBatchTable(sqlite3* db, const RowBatch* const* current);

inline constexpr char kRowBatchTable[] = "tavlo_row_batch";

}  // namespace tavlo
