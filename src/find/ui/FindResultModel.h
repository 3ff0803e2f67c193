#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <functional>
#include <vector>

#include "find/FindRowOrder.h"

namespace tavlo {

// The result list of the find window over the rows themselves: no item per row, and the
// texts and icons made only for the rows the view shows, so a search of a million nodes
// costs the rows and nothing more. The rows come in the order the window sorted them.
class FindResultModel : public QAbstractTableModel {
  public:
    // The icon of a row's node, shown in the first column.
    using IconOf = std::function<QIcon(const TNode& node)>;

    explicit FindResultModel(QObject* parent = nullptr);

    void SetIconOf(IconOf iconOf) { iconOf_ = std::move(iconOf); }
    // Replaces every row, in one reset (none from no rows to none).
    void SetRows(FindRows rows);
    // The row at place order[i] comes to place i, in one reset; order holds each place once.
    void Reorder(std::vector<uint32_t> order);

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
    IconOf iconOf_;
};

}  // namespace tavlo
