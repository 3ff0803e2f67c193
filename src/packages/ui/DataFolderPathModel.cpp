/*
 * Shows a folder path list as an editable table by passing the view's questions straight to the
 * list, so no copy of the cells is kept here. An edit goes into the list first, and views hear of
 * it only when the list accepts it. The list is held by reference and must outlive the model.
 */
#include "packages/ui/DataFolderPathModel.h"

#include "packages/Listofdatafolderpath.h"

namespace tavlo {

DataFolderPathModel::DataFolderPathModel(TQvDataFolderPathList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {}

void DataFolderPathModel::Reload() {
    // Nothing is cached, so an empty reset is enough to make views read the counts and cells
    // again; they also drop their current index and selection.
    beginResetModel();
    endResetModel();
}

int DataFolderPathModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list_.RowCount();
}

int DataFolderPathModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list_.ColumnCount();
}

QVariant DataFolderPathModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return list_.Text(index.row(), index.column());
}

bool DataFolderPathModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    if (!list_.SetText(index.row(), index.column(), value.toString())) return false;
    // A new row's other cells were stored with it.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

QVariant DataFolderPathModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Rows count from 0 but are headed from 1: section 0 shows 1.
    if (orientation == Qt::Vertical) return section + 1;
    return list_.ColumnName(section);
}

Qt::ItemFlags DataFolderPathModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

}  // namespace tavlo
