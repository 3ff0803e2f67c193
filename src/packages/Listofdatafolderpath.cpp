#include "packages/Listofdatafolderpath.h"

#include "common/FolderPath.h"
#include "common/Notice.h"
#include "common/PersonInterface.h"
#include "storage/Database.h"

namespace tavlo {

bool TQvDataFolderPathList::Written(bool written) const {
    if (!written) person_.Tell(dataset_.ErrorText(), PersonInterface::Icon::Error);
    return written;
}

bool TQvDataFolderPathList::Open(const QString& database) {
    newRow_ = false;
    sortFlags_.clear();
    const Opened<std::shared_ptr<TQvConnection>> connection = OpenConnection(database);
    if (!connection) {
        TellWhy(person_, connection.Why());
        return false;
    }
    if (dataset_.Open(*connection, QLatin1String(kSelectFolderList))) return true;
    person_.Tell(ConnectionMessage(ErrorNamingFile(dataset_.ErrorText(), database)),
                 PersonInterface::Icon::Error);
    return false;
}

QString TQvDataFolderPathList::Text(int row, int column) const {
    // The row being typed has the index RecordCount, so it falls outside this range and shows as
    // empty text.
    if (row < 0 || row >= dataset_.RecordCount() || column < 0 || column >= ColumnCount())
        return {};
    return dataset_.Value(row, column).toString();
}

int TQvDataFolderPathList::PathColumn() const {
    for (int column = 0; column < ColumnCount(); ++column)
        if (ColumnName(column).compare(pathColumn_, Qt::CaseInsensitive) == 0) return column;
    return -1;
}

bool TQvDataFolderPathList::ListedElsewhere(int row, const QString& folder) const {
    const int column = PathColumn();
    if (column < 0 || folder.trimmed().isEmpty()) return false;
    for (int other = 0; other < dataset_.RecordCount(); ++other) {
        if (other == row || !SameFolder(Text(other, column).trimmed(), folder.trimmed())) continue;
        person_.Tell(QStringLiteral("The folder [%1] is already in the list as [%2].")
                         .arg(folder.trimmed(), Text(other, column).trimmed()),
                     PersonInterface::Icon::Error);
        return true;
    }
    return false;
}

bool TQvDataFolderPathList::SetText(int row, int column, const QString& text) {
    if (column < 0 || column >= ColumnCount()) return false;
    if (column == PathColumn() && ListedElsewhere(row, text)) return false;
    if (IsNewRow(row)) {
        QVariantList values;
        for (int field = 0; field < ColumnCount(); ++field)
            values << (field == column ? text : QString(QLatin1String("")));
        if (!Written(dataset_.Append(values))) return false;
        newRow_ = false;
        return true;
    }
    if (row < 0 || row >= dataset_.RecordCount()) return false;
    QVariantList values;
    for (int field = 0; field < ColumnCount(); ++field) values << dataset_.Value(row, field);
    values[column] = text;
    return Written(dataset_.Post(row, values));
}

int TQvDataFolderPathList::CurrentRow() const {
    // With 3 stored records the typed row is row 3. The dataset's own RecNo is left alone
    // meanwhile, so dropping the typed row makes the earlier record current again.
    return newRow_ ? dataset_.RecordCount() : dataset_.RecNo();
}

void TQvDataFolderPathList::SetCurrentRow(int row) {
    // Without this return, selecting the typed row again would drop it.
    if (row == CurrentRow()) return;
    DropNewRow();
    dataset_.MoveTo(row);
}

void TQvDataFolderPathList::Add() {
    if (!dataset_.IsOpen()) return;
    newRow_ = true;
}

void TQvDataFolderPathList::DeleteCurrent() {
    if (!CanDelete()) return;
    if (person_.Ask(QStringLiteral("Sure to delete current record?"),
                    PersonInterface::Icon::Question, PersonInterface::Ok | PersonInterface::Cancel,
                    PersonInterface::Ok) != PersonInterface::Ok)
        return;
    // The row being typed was never stored: deleting it only drops it.
    if (newRow_) {
        DropNewRow();
        return;
    }
    Written(dataset_.Delete(dataset_.RecNo()));
}

void TQvDataFolderPathList::MoveUp() {
    if (CanMoveUp()) Written(MoveRecordUp(dataset_));
}

void TQvDataFolderPathList::MoveDown() {
    if (CanMoveDown()) Written(MoveRecordDown(dataset_));
}

void TQvDataFolderPathList::SortByColumn(int column) {
    // The typed row is not in the dataset and cannot be sorted, so it is dropped first.
    DropNewRow();
    ToggleColumnSort(sortFlags_, dataset_, column);
}

bool TQvDataFolderPathList::CanMoveUp() const {
    return !newRow_ && dataset_.RecNo() > 0;
}

bool TQvDataFolderPathList::CanMoveDown() const {
    // RecNo may be -1 when there is no current record, hence the lower bound. The last record
    // cannot move down.
    return !newRow_ && dataset_.RecNo() >= 0 && dataset_.RecNo() < dataset_.RecordCount() - 1;
}

QString TQvDataFolderPathList::ChosenPath() const {
    if (newRow_) return {};
    const int column = PathColumn();
    return column < 0 ? QString() : Text(dataset_.RecNo(), column).trimmed();
}

void TQvDataFolderPathList::DropNewRow() {
    newRow_ = false;
}

}  // namespace tavlo
