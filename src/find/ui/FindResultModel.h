#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <functional>

#include "find/FindRowOrder.h"

namespace tavlo {

// The result list of the find window over the rows themselves: no item per row, and the
// texts and icons made only for the rows the view shows, so a search of a million nodes
// costs the rows and nothing more. The rows stay sorted by the sort column and direction,
// which start on the names from Z to A.
class FindResultModel : public QAbstractTableModel {
  public:
    // The icon of a row's node, shown in the first column.
    using IconOf = std::function<QIcon(const TNode& node)>;

    explicit FindResultModel(QObject* parent = nullptr);

    void SetIconOf(IconOf iconOf) { iconOf_ = std::move(iconOf); }
    // Replaces every row, in one reset (none from no rows to none), and sorts them.
    void SetRows(FindRows rows);
    // Makes the column the sort column and turns the direction round.
    void SortBy(FindColumn column);
    FindColumn SortColumn() const { return column_; }
    bool Descending() const { return descending_; }

    FindRows& Rows() { return rows_; }
    FindRow& Row(int row) { return rows_[static_cast<size_t>(row)]; }
    // Call after a row's link path changed; all when the rows changed in place.
    void RowChanged(int row);
    void AllRowsChanged();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    FindRows rows_;
    FindColumn column_ = FindColumn::Name;
    bool descending_ = true;
    IconOf iconOf_;
};

}  // namespace tavlo
