#pragma once

#include <QAbstractTableModel>

namespace tavlo {

class TQvDataFolderPathList;

// The grid's view of the list of data folder paths: every cell editable, edits written
// through the list at once.
class DataFolderPathModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    DataFolderPathModel(TQvDataFolderPathList& list, QObject* parent = nullptr);

    // The list changed behind the model's back.
    void Reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    TQvDataFolderPathList& list_;
};

}  // namespace tavlo
