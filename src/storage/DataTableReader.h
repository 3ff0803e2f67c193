#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "storage/Connection.h"
#include "storage/Query.h"

namespace tavlo {

// One row of table Data. Null texts read as empty; FPlaceNameIsNull tells a Null path.
// The path and description are the database's UTF-8, valid until the next row is read.
struct DataRow {
    qint64 NodeAbsoluteIndex = 0;
    qint64 FileIndex = 0;
    QString FileDepositary;
    QUtf8StringView FPlaceName;
    QUtf8StringView FileDescription;
    bool FPlaceNameIsNull = false;
};

// Streams table Data in (NodeAbsoluteIndex, FileIndex) order. A save writes the rows in
// that order, so the reader first takes them as stored, which spares SQLite a sort of
// the whole table, and checks that the keys ascend. When they do not, Next stops with
// NeedsSorting(); the caller drops what it read and calls RestartSorted, which reads
// again with the ORDER BY statement. Columns are found by name, so extra columns are
// ignored and a missing one fails Open.
class TQvDataTableReader {
  public:
    explicit TQvDataTableReader(std::shared_ptr<TQvConnection> connection);

    bool Open();
    bool Next(DataRow& row);
    bool NeedsSorting() const { return needsSorting_; }
    bool RestartSorted();

    bool Failed() const { return !error_.isEmpty(); }
    const QString& ErrorText() const { return error_; }

  private:
    bool Start(const char* statement, bool checkOrder);

    TQvQuery query_;
    int nodeColumn_ = -1;
    int indexColumn_ = -1;
    int kindColumn_ = -1;
    int pathColumn_ = -1;
    int descriptionColumn_ = -1;
    bool checkOrder_ = false;
    bool needsSorting_ = false;
    bool started_ = false;
    qint64 lastNode_ = 0;
    qint64 lastIndex_ = 0;
    const QString& KindOf(QByteArrayView bytes);

    // Rows repeat a few kinds: each is converted once, a known one to its shared constant.
    struct SeenKind {
        QByteArray bytes;
        QString kind;
    };
    std::vector<SeenKind> kinds_;
    QString otherKind_;
    QString error_;
};

}  // namespace tavlo
