/*
 * Shows an editable list of folder paths in a grid and keeps the grid's cursor and the buttons in
 * step with it. The list object holds the current row: button and header clicks change the list
 * first and then call Refresh, which reloads the model, puts the cursor back and updates the
 * buttons. Cursor moves made in the grid travel the other way, through CurrentRowChanged into the
 * list. OK copies the chosen folder out before the dialog closes.
 */
#include "packages/ui/DataFolderPathForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/ui/DialogButtons.h"
#include "packages/ui/DataFolderPathModel.h"

namespace tavlo {

// Member order matters here: list_ is declared before model_, so it already exists when the model
// takes its reference. AddToolButton may be called this early because it uses only the finished
// QDialog base.
TfrmListOfDataFolderPath::TfrmListOfDataFolderPath(PersonInterface& person, QWidget* parent)
    : QDialog(parent),
      list_(person),
      model_(new DataFolderPathModel(list_, this)),
      grid_(new QTableView(this)),
      spdBtnAppend_(AddToolButton(QStringLiteral("&Add"), QStringLiteral("spdBtnAppend"))),
      spdBtnDelete_(AddToolButton(QStringLiteral("&Delete"), QStringLiteral("spdBtnDelete"))),
      spdBtnUp_(AddToolButton(QStringLiteral("Move &Up"), QStringLiteral("spdBtnUp"))),
      spdBtnDown_(AddToolButton(QStringLiteral("Move &Down"), QStringLiteral("spdBtnDown"))) {
    setWindowTitle(QStringLiteral("Data package path"));
    resize(520, 300);
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setSectionsClickable(true);

    auto* tools = new QHBoxLayout;
    for (QToolButton* button : {spdBtnAppend_, spdBtnDelete_, spdBtnUp_, spdBtnDown_})
        tools->addWidget(button);
    tools->addStretch();
    auto* buttons = new QDialogButtonBox(this);
    btnOk_ = AddStandardButton(buttons, QDialogButtonBox::Ok, QStringLiteral("OK"),
                               QStringLiteral("btnOk"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(grid_);
    layout->addWidget(buttons);

    // This selection model was created by setModel above, so the connection cannot be made any
    // earlier. Giving the grid another model would replace it and leave this connection behind.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmListOfDataFolderPath::CurrentRowChanged);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        list_.SortByColumn(column);
        Refresh();
    });
    connect(spdBtnAppend_, &QToolButton::clicked, this,
            &TfrmListOfDataFolderPath::spdBtnAppendClick);
    connect(spdBtnDelete_, &QToolButton::clicked, this, [this] {
        list_.DeleteCurrent();
        Refresh();
    });
    connect(spdBtnUp_, &QToolButton::clicked, this, [this] {
        list_.MoveUp();
        Refresh();
    });
    connect(spdBtnDown_, &QToolButton::clicked, this, [this] {
        list_.MoveDown();
        Refresh();
    });
    connect(btnOk_, &QPushButton::clicked, this, &TfrmListOfDataFolderPath::btnOkClick);
    // A new row is stored by its first edit, which may enable Delete.
    connect(model_, &QAbstractItemModel::dataChanged, this,
            &TfrmListOfDataFolderPath::UpdateButtons);
    Refresh();
}

TfrmListOfDataFolderPath::~TfrmListOfDataFolderPath() {
    // The widgets outlive the list they show while the dialog base tears them down.
    grid_->setModel(nullptr);
}

QToolButton* TfrmListOfDataFolderPath::AddToolButton(const QString& caption, const QString& name) {
    auto* button = new QToolButton(this);
    button->setText(caption);
    button->setObjectName(name);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

bool TfrmListOfDataFolderPath::OpenQuery(const QString& database) {
    const bool opened = list_.Open(database);
    // The grid is refreshed after a failed opening too, so that it and the buttons match whatever
    // the list then holds.
    Refresh();
    return opened;
}

void TfrmListOfDataFolderPath::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The columns share the width less 50 pixels: a dialog 520 wide gives them 260 and 210.
    grid_->setColumnWidth(0, width() / 2);
    grid_->setColumnWidth(1, width() / 2 - 50);
    Refresh();
}

void TfrmListOfDataFolderPath::Refresh() {
    // The row comes from the list, not the grid, because the commands change the list and the
    // grid's cursor only follows.
    const int current = list_.CurrentRow();
    {
        // Putting the grid's cursor back is no move of the person's.
        const QSignalBlocker blocker(grid_->selectionModel());
        // Signals are blocked for the reload and the cursor change alike. A currentRowChanged let
        // through would run CurrentRowChanged, which writes to the list and can start another
        // Refresh.
        model_->Reload();
        if (current >= 0)
            grid_->selectionModel()->setCurrentIndex(
                model_->index(current, 0),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else
            grid_->selectionModel()->clear();
    }
    // The blocked signals cannot bring the buttons up to date, so it is done here.
    UpdateButtons();
}

void TfrmListOfDataFolderPath::UpdateButtons() {
    spdBtnDelete_->setEnabled(list_.CanDelete());
    spdBtnUp_->setEnabled(list_.CanMoveUp());
    spdBtnDown_->setEnabled(list_.CanMoveDown());
}

void TfrmListOfDataFolderPath::CurrentRowChanged() {
    // Without a current index row() is -1, and that is what the list is given.
    list_.SetCurrentRow(grid_->selectionModel()->currentIndex().row());
    // Leaving an untouched new row drops it from the grid.
    if (model_->rowCount() != list_.RowCount())
        Refresh();
    else
        UpdateButtons();
}

void TfrmListOfDataFolderPath::spdBtnAppendClick() {
    list_.Add();
    Refresh();
    // Editing starts in the first column of the row the list made current. An invalid index, as
    // for row -1, starts none.
    const QModelIndex first = model_->index(list_.CurrentRow(), 0);
    if (first.isValid()) grid_->edit(first);
}

void TfrmListOfDataFolderPath::btnOkClick() {
    // This is the only place that sets the path, so closing the dialog in another way before any
    // OK leaves it empty.
    chosenPath_ = list_.ChosenPath();
    accept();
}

}  // namespace tavlo
