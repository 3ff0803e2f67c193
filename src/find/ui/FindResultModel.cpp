/*
 * Presents search rows to Qt views as a flat table, working out each cell's text when a view asks
 * for it. New or reordered rows reset the model, while changed texts are only announced through
 * dataChanged.
 */
#include "find/ui/FindResultModel.h"

namespace tavlo {

namespace {

// One for each FindColumn value, as column numbers are cast to that type.
constexpr int kColumns = 3;

}  // namespace

FindResultModel::FindResultModel(QObject* parent) : QAbstractTableModel(parent) {}

void FindResultModel::SetRows(FindRows rows) {
    if (rows.empty() && rows_.empty()) return;
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void FindResultModel::Reorder(std::vector<uint32_t> order) {
    // A reset makes views drop their selection and persistent indexes, so a caller that wants them
    // kept has to restore them.
    beginResetModel();
    rows_.Reorder(std::move(order));
    endResetModel();
}

void FindResultModel::RowChanged(int row) {
    // The link path is the one text the row itself keeps; the others are read from its node.
    const QModelIndex cell = index(row, static_cast<int>(FindColumn::LinkPath));
    emit dataChanged(cell, cell);
}

void FindResultModel::AllRowsChanged() {
    // Without rows the last row would be -1, which gives no valid index.
    if (rows_.empty()) return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1));
}

int FindResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FindResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant FindResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const FindRow& row = rows_[static_cast<size_t>(index.row())];
    const auto column = static_cast<FindColumn>(index.column());
    if (role == Qt::DisplayRole) return CellText(row, column);
    if (role == Qt::DecorationRole && column == FindColumn::Name && iconOf_) {
        // Null once the node is gone: the row stays, without an icon.
        const TNode* node = row.node.Get();
        return node ? iconOf_(*node) : QVariant();
    }
    return {};
}

QVariant FindResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const captions[kColumns] = {"Node Name", "Node Path", "Link File Path"};
    return section >= 0 && section < kColumns ? QString::fromLatin1(captions[section]) : QVariant();
}

}  // namespace tavlo
