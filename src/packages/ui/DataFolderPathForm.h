#pragma once

#include <QDialog>

#include "packages/Listofdatafolderpath.h"

class QPushButton;
class QTableView;
class QToolButton;

namespace tavlo {

class DataFolderPathModel;
class PersonInterface;

// The list of data folder paths: a grid of folders and remarks that the person adds to,
// edits, deletes from and reorders; OK hands back the folder of the current row.
class TfrmListOfDataFolderPath : public QDialog {
    Q_OBJECT

  public:
    // The person is asked before a row goes and told why a change could not be kept.
    explicit TfrmListOfDataFolderPath(PersonInterface& person, QWidget* parent = nullptr);
    ~TfrmListOfDataFolderPath() override;

    // Opens the list on the scratch database; false, with the message told, when it cannot.
    bool OpenQuery(const QString& database);
    void SetPathColumnName(const QString& name) { list_.SetPathColumnName(name); }
    // After OK: the folder of the row that was current; empty for none.
    const QString& ChosenPath() const { return chosenPath_; }

    QTableView* Grid() const { return grid_; }
    QToolButton* spdBtnAppend() const { return spdBtnAppend_; }
    QToolButton* spdBtnDelete() const { return spdBtnDelete_; }
    QToolButton* spdBtnUp() const { return spdBtnUp_; }
    QToolButton* spdBtnDown() const { return spdBtnDown_; }
    QPushButton* btnOk() const { return btnOk_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QToolButton* AddToolButton(const QString& caption, const QString& name);
    // After every change of rows or of the current row: the grid, then the buttons.
    void Refresh();
    void UpdateButtons();
    void CurrentRowChanged();
    void spdBtnAppendClick();
    void btnOkClick();

    TQvDataFolderPathList list_;
    DataFolderPathModel* model_;
    QTableView* grid_;
    QToolButton* spdBtnAppend_;
    QToolButton* spdBtnDelete_;
    QToolButton* spdBtnUp_;
    QToolButton* spdBtnDown_;
    QPushButton* btnOk_ = nullptr;
    QString chosenPath_;
};

}  // namespace tavlo
