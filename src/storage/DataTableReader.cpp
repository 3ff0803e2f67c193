/*
 * Streams rows from one prepared query, a step at a time, while watching that their keys never
 * descend. Start prepares a statement and finds its columns; Next then fills the caller's row from
 * them. A descending key closes the query, and reading goes on only after another Start, which
 * begins again at the first row.
 */
#include "storage/DataTableReader.h"

#include "model/LinkRecord.h"
#include "storage/Statements.h"

namespace tavlo {

TQvDataTableReader::TQvDataTableReader(std::shared_ptr<TQvConnection> connection) {
    query_.SetConnection(std::move(connection));
}

bool TQvDataTableReader::Open() {
    return Start(kOpenPackageTable, true);
}

bool TQvDataTableReader::RestartSorted() {
    return Start(kSelectPackageLinks, false);
}

bool TQvDataTableReader::Start(const char* statement, bool checkOrder) {
    error_.clear();
    needsSorting_ = false;
    started_ = false;
    checkOrder_ = checkOrder;
    if (!query_.Prepare(QString::fromLatin1(statement))) {
        error_ = query_.ErrorText();
        return false;
    }
    struct {
        const char* name;
        int* column;
    } const columns[] = {{"NodeAbsoluteIndex", &nodeColumn_},
                         {"FileIndex", &indexColumn_},
                         {"FileDepositary", &kindColumn_},
                         {"FPlaceName", &pathColumn_},
                         {"FileDescription", &descriptionColumn_}};
    for (const auto& column : columns) {
        *column.column = query_.ColumnIndex(QLatin1String(column.name));
        if (*column.column < 0) {
            error_ = QStringLiteral("Table Data has no column %1").arg(QLatin1String(column.name));
            query_.Close();
            return false;
        }
    }
    return true;
}

// The result refers into kinds_ or to otherKind_, so it holds only until the next call, which may
// grow the vector or overwrite otherKind_; Next copies it into the row at once.
const QString& TQvDataTableReader::KindOf(QByteArrayView bytes) {
    constexpr size_t kMostKinds = 16;  // beyond, a table of hostile kinds would only grow
    for (const SeenKind& seen : kinds_)
        if (seen.bytes == bytes) return seen.kind;
    QString kind = LinkKind::Interned(QString::fromUtf8(bytes));
    if (kinds_.size() >= kMostKinds) return otherKind_ = std::move(kind);
    return kinds_.emplace_back(SeenKind{bytes.toByteArray(), std::move(kind)}).kind;
}

// False means the end of the rows, a failure or a key out of order; Failed and NeedsSorting tell
// these apart.
bool TQvDataTableReader::Next(DataRow& row) {
    if (!query_.IsOpen() || needsSorting_) return false;
    if (!query_.Step()) {
        if (query_.Failed()) error_ = query_.ErrorText();
        return false;
    }
    row.NodeAbsoluteIndex = query_.Integer(nodeColumn_);
    row.FileIndex = query_.Integer(indexColumn_);
    // After (5, 1), the keys (5, 1) and (5, 2) pass, while (5, 0) and (4, 9) stop the reading.
    // started_ keeps a run's first row from being compared with an earlier run's keys.
    if (checkOrder_ && started_ &&
        (row.NodeAbsoluteIndex < lastNode_ ||
         (row.NodeAbsoluteIndex == lastNode_ && row.FileIndex < lastIndex_))) {
        needsSorting_ = true;
        query_.Close();
        return false;
    }
    started_ = true;
    lastNode_ = row.NodeAbsoluteIndex;
    lastIndex_ = row.FileIndex;
    row.FileDepositary = KindOf(query_.RawText(kindColumn_));
    row.FPlaceNameIsNull = query_.IsNull(pathColumn_);
    row.FPlaceName = QUtf8StringView(query_.RawText(pathColumn_));
    row.FileDescription = QUtf8StringView(query_.RawText(descriptionColumn_));
    return true;
}

}  // namespace tavlo
