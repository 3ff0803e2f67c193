#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "storage/Dataset.h"

namespace tavlo {

class PersonInterface;

// The editable list of data package folders with their remarks (table DataFolderPath of
// the scratch database), as its dialog shows it: two columns, a current row, a new row
// being typed at the end, and the states of its buttons. Every edit is written to the
// table at once, so leaving the list any way keeps it. The person is asked before a row
// is deleted and told why a write failed.
class TQvDataFolderPathList {
  public:
    explicit TQvDataFolderPathList(PersonInterface& person) : person_(person) {}

    // Opens the list on the scratch database ordered by folder; false, with the
    // connection message, when it cannot be opened.
    bool Open(const QString& database);
    // The column that holds the folder, by name ("PathOfDatapackage").
    void SetPathColumnName(const QString& name) { pathColumn_ = name; }

    int ColumnCount() const { return dataset_.FieldCount(); }
    QString ColumnName(int column) const { return dataset_.FieldName(column); }
    // Rows shown: the stored ones and the new row being typed.
    int RowCount() const { return dataset_.RecordCount() + (newRow_ ? 1 : 0); }
    QString Text(int row, int column) const;
    // Writes a cell; the new row is stored by its first edit. A failure is told, and so
    // is a folder that another row already holds, however spelt: it is not written.
    bool SetText(int row, int column, const QString& text);

    // -1 when there is none. Moving away from an untouched new row drops it.
    int CurrentRow() const;
    void SetCurrentRow(int row);
    bool IsNewRow(int row) const { return newRow_ && row == dataset_.RecordCount(); }

    // Starts a new row at the end for typing and makes it current.
    void Add();
    // Asks "Sure to delete current record?" and deletes the current row on OK.
    void DeleteCurrent();
    void MoveUp();
    void MoveDown();
    // A click on a column title: ascending first, then alternating.
    void SortByColumn(int column);

    bool CanDelete() const { return dataset_.RecordCount() > 0; }
    bool CanMoveUp() const;
    bool CanMoveDown() const;

    // The folder of the current row without surrounding blanks; empty for none.
    QString ChosenPath() const;

  private:
    // The column named as the path column; -1 when there is none.
    int PathColumn() const;
    // Whether a row other than row holds folder; the person is told which.
    bool ListedElsewhere(int row, const QString& folder) const;
    void DropNewRow();
    // Tells the person why a write failed.
    bool Written(bool written) const;

    PersonInterface& person_;
    TQvDataset dataset_;
    QString pathColumn_;
    std::vector<bool> sortFlags_;
    bool newRow_ = false;
};

}  // namespace tavlo
