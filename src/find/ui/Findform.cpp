/*
 * Drives the find window from one zero-interval timer: ContinueWork does a slice of a replacement,
 * a scan or a sort, and ShowProgress starts the timer for the next. A search hands its rows from
 * scan_ to found_, sort_ orders them there, and TakeSortedRows moves them into the model; a sort
 * of the rows already shown reorders the model itself. StopWork drops all of this state except
 * replaceAll_, which FinishReplaceAll ends. Search, SortBy and the replace commands first drop or
 * finish a sort of the shown rows, because it reads the rows they go on to use.
 */
#include "find/ui/Findform.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <iterator>
#include <utility>

#include "common/PersonInterface.h"
#include "find/FindLocate.h"
#include "find/SteppedRowSort.h"
#include "find/ui/FindResultModel.h"
#include "model/CannotFindNode.h"
#include "model/NodePaths.h"
#include "model/TreeChangeWatch.h"
#include "packages/OpenPackage.h"
#include "storage/OperateInfo.h"

namespace tavlo {

namespace {

const QString kCanReplace = QStringLiteral("Can replace linked file path after find operation.");
const QString kFindCompleted = QStringLiteral("Find completed");
// The progress bar puts its percentage in place of %p and leaves the second % as it is: at 42 the
// text reads "Searching 42%".
const QString kSearching = QStringLiteral("Searching %p%");
const QString kSorting = QStringLiteral("Sorting %p%");
const QString kReplacing = QStringLiteral("Replacing %p%");
const QString kTreeChanged =
    QStringLiteral("The tree changed during the search: search again to see it as it is.");
const QString kHowToLocate = QStringLiteral(
    "Double click or press [ENTER] on selected record will locate the node in tree view.");
constexpr int kHintWidth = 300;
constexpr int kColumnWidths[] = {100, 140, 181};

QComboBox* MakeBox(const QString& name, bool editable, const QStringList& items = {}) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    box->setEditable(editable);
    box->addItems(items);
    if (editable) {
        // The history keeps its own order; completion would change what was typed.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);
        // The same limit is passed to AddToHistory, so a full history opens without scrolling.
        box->setMaxVisibleItems(TQvsaveOperateInfo::kMaximum);
    }
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return box;
}

QLabel* MakeLabel(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

QPushButton* MakeButton(const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    // In a dialog, Enter would otherwise click an auto-default button. Here Enter belongs to the
    // find box and the list, which eventFilter handles.
    button->setAutoDefault(false);
    return button;
}

// The box lists the history; what is being typed stays.
void ShowHistory(QComboBox* box, const QStringList& entries) {
    // Read before clear(), which empties an editable box's text too. Filling an empty box then
    // selects its first entry: with "ab" typed and a history of x and y, the box would show x.
    // Index -1 undoes that selection and setEditText brings "ab" back.
    const QString typed = box->currentText();
    // Listeners would otherwise see the index and text changes made on the way, though the box
    // ends with the text it began with.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(entries);
    box->setCurrentIndex(-1);
    box->setEditText(typed);
}

// The history is changed in place, so the caller passes the package's own list and not a copy. The
// box is filled again from it afterwards to show the new entry.
void AddBoxTextToHistory(QComboBox* box, QStringList& history) {
    AddToHistory(history, box->currentText(), TQvsaveOperateInfo::kMaximum);
    ShowHistory(box, history);
}

bool IsEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    // Qt reports the main key as Key_Return and the one on the keypad as Key_Enter.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The menu key, or Shift+F10 where a keyboard has none.
bool IsMenuKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // The modifiers are compared as a whole, so Ctrl+Shift+F10 does not open the menu.
    return key->key() == Qt::Key_Menu ||
           (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
}

}  // namespace

TfrmFind::TfrmFind(OpenPackage& package, TUndoJournal& journal, PersonInterface& person,
                   Locator locate, std::function<void()> replaced, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      package_(package),
      journal_(journal),
      person_(person),
      locate_(std::move(locate)),
      replaced_(std::move(replaced)),
      results_(new FindResultModel(this)),
      nextSlice_(new QTimer(this)) {
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Find"));
    auto* layout = new QVBoxLayout(this);
    settings_ = CreateSettings();
    layout->addWidget(settings_);
    CreateList();
    layout->addWidget(lstFind, 1);
    auto* status = new QStatusBar;
    status->setSizeGripEnabled(false);
    hint_ = new QLabel;
    hint_->setFixedWidth(kHintWidth);
    status->addWidget(hint_);
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("barSearch"));
    progress_->hide();
    status->addWidget(progress_, 1);
    layout->addWidget(status);
    // Each timeout runs one slice, and the next comes only if ShowProgress starts the timer again.
    // An interval of 0 lets the events already waiting go first.
    nextSlice_->setSingleShot(true);
    nextSlice_->setInterval(0);
    connect(nextSlice_, &QTimer::timeout, this, &TfrmFind::ContinueWork);
    ShowHistories();
    radgrpFind->setChecked(true);
    radgrpReplace->setEnabled(false);
    // Called directly, since the handler of the radio button does nothing while the window is
    // hidden, as it is here.
    EnterReplaceMode(false);
}

QWidget* TfrmFind::CreateSettings() {
    auto* settings = new QWidget;
    auto* grid = new QGridLayout(settings);
    grid->setContentsMargins(0, 0, 0, 0);
    radgrpFind = new QRadioButton(QStringLiteral("Find Node"));
    radgrpFind->setObjectName(QStringLiteral("radgrpFind"));
    radgrpReplace = new QRadioButton(QStringLiteral("Replace  Link Path"));
    radgrpReplace->setObjectName(QStringLiteral("radgrpReplace"));
    // The index is cast straight to MatchMode, so the entries must stay in the order of that enum.
    // The same holds for cboFindArea and FindScope.
    cboMatching = MakeBox(QStringLiteral("cboMatching"), false,
                          {QStringLiteral("Any Part of Name"), QStringLiteral("All Name")});
    cboFindText = MakeBox(QStringLiteral("cboFindText"), true);
    cboFindArea = MakeBox(QStringLiteral("cboFindArea"), false,
                          {QStringLiteral("Link File Path"), QStringLiteral("Node Name")});
    cboReplaceText = MakeBox(QStringLiteral("cboReplaceText"), true);
    cboReplaceVal = MakeBox(QStringLiteral("cboReplaceVal"), true);
    btnFind = MakeButton(QStringLiteral("btnFind"), QStringLiteral("&Find"));
    btnReplace = MakeButton(QStringLiteral("btnReplace"), QStringLiteral("&Replace"));
    btnReplaceAll = MakeButton(QStringLiteral("btnReplaceAll"), QStringLiteral("Replace  &All"));
    labFindText_ = MakeLabel(QStringLiteral("Find Content:"), cboFindText);
    labFindArea_ = MakeLabel(QStringLiteral("Find Scope:"), cboFindArea);
    labReplaceText_ = MakeLabel(QStringLiteral("Replace Content:"), cboReplaceText);
    labReplaceVal_ = MakeLabel(QStringLiteral("Replace Value:"), cboReplaceVal);

    grid->addWidget(radgrpFind, 0, 0);
    grid->addWidget(radgrpReplace, 0, 1);
    grid->addWidget(MakeLabel(QStringLiteral("Match:"), cboMatching), 0, 2);
    grid->addWidget(cboMatching, 0, 3);
    grid->addWidget(labFindText_, 1, 0);
    grid->addWidget(cboFindText, 1, 1, 1, 3);
    grid->addWidget(btnFind, 1, 4);
    grid->addWidget(labFindArea_, 2, 0);
    grid->addWidget(cboFindArea, 2, 1, 1, 3);
    grid->addWidget(labReplaceText_, 3, 0);
    grid->addWidget(cboReplaceText, 3, 1, 1, 3);
    grid->addWidget(btnReplace, 3, 4);
    grid->addWidget(labReplaceVal_, 4, 0);
    grid->addWidget(cboReplaceVal, 4, 1, 1, 3);
    grid->addWidget(btnReplaceAll, 4, 4);
    // Tab goes through the fields in the order they are filled, each before its button.
    QWidget* order[] = {radgrpFind, radgrpReplace,  cboMatching,   cboFindText, cboFindArea,
                        btnFind,    cboReplaceText, cboReplaceVal, btnReplace,  btnReplaceAll};
    for (size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    connect(btnFind, &QPushButton::clicked, this, &TfrmFind::Search);
    connect(btnReplace, &QPushButton::clicked, this, &TfrmFind::ReplaceSelected);
    connect(btnReplaceAll, &QPushButton::clicked, this, &TfrmFind::ReplaceEveryRow);
    // This one signal covers both directions: the two buttons share a parent and exclude each
    // other, so checking radgrpFind unchecks this one and arrives here with false.
    connect(radgrpReplace, &QRadioButton::toggled, this, [this](bool replacing) {
        if (isVisible()) EnterReplaceMode(replacing);
    });
    connect(cboMatching, &QComboBox::currentIndexChanged, this, &TfrmFind::MatchingChanged);
    // The keys reach the box, whose line edit forwards them.
    for (QWidget* watched :
         {static_cast<QWidget*>(cboFindText), static_cast<QWidget*>(cboFindArea)})
        watched->installEventFilter(this);
    return settings;
}

void TfrmFind::CreateList() {
    lstFind = new QTableView;
    lstFind->setObjectName(QStringLiteral("lstFind"));
    // The model comes before the header calls below: without its columns the header has no
    // sections to resize.
    lstFind->setModel(results_);
    lstFind->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstFind->setSelectionMode(QAbstractItemView::SingleSelection);
    lstFind->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstFind->setWordWrap(false);
    lstFind->verticalHeader()->hide();
    // Every row one line high: the view then lays out a million rows at once.
    lstFind->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The height follows the dialog's font: a font 16 pixels high gives rows of 20.
    lstFind->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    QHeaderView* header = lstFind->horizontalHeader();
    for (int column = 0; column < 3; ++column) header->resizeSection(column, kColumnWidths[column]);
    header->setStretchLastSection(true);
    header->setSortIndicatorShown(true);
    header->setSectionsClickable(true);
    header->setSortIndicator(static_cast<int>(sortColumn_),
                             descending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    // The view's own sorting stays off. SortBy does the work in slices and sets the arrow itself.
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { SortBy(static_cast<FindColumn>(column)); });
    // The header takes no keyboard focus: its clicks are on the list's menu as well, which
    // the menu key opens.
    lstFind->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (int column = 0; column < 3; ++column) {
        auto* sortBy = new QAction(
            QStringLiteral("Sort by ") +
                results_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
            lstFind);
        connect(sortBy, &QAction::triggered, this,
                [this, column] { SortBy(static_cast<FindColumn>(column)); });
        lstFind->addAction(sortBy);
    }
    connect(lstFind, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { Locate(index.row()); });
    lstFind->installEventFilter(this);
    // Without tracking, the viewport gets mouse moves only while a button is held, and the hint on
    // how to locate would not appear on hovering.
    lstFind->viewport()->setMouseTracking(true);
    // Mouse events go to the viewport and keys to the view, so the filter is installed on both.
    lstFind->viewport()->installEventFilter(this);
}

// Takes the hourglass back if the window goes in the middle of work. It is defined here, not in
// the header, because the unique_ptr members need their complete types to be destroyed. The
// members go before the child objects, so sort_ ends before the model whose rows it may read.
TfrmFind::~TfrmFind() {
    SetBusy(false);
}

QString TfrmFind::Hint() const {
    return hint_->text();
}

void TfrmFind::SetHint(const QString& text) {
    hint_->setText(text);
}

void TfrmFind::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ShowHistories();
    SetHint(kCanReplace);
    FocusFirstField();
}

// A replacement under way is completed and a sort of the shown rows is applied, so the rows kept
// for the next showing are neither half replaced nor in an order other than the header's arrow
// says. A search, or the sort of its rows, is dropped by StopWork.
void TfrmFind::hideEvent(QHideEvent* event) {
    if (replaceAll_) {
        // A deadline that never comes makes the remaining rows one single slice.
        replaceAll_->Continue(SteppedReplaceAll::Clock::time_point::max());
        FinishReplaceAll();
    }
    FinishSortOfShownRows();
    StopWork();
    QDialog::hideEvent(event);
}

bool TfrmFind::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == cboFindText || watched == cboFindArea) && event->type() == QEvent::FocusIn)
        SetHint(kCanReplace);
    // While a replacement is being set up btnFind is disabled, and Enter then takes its normal
    // way. Returning true keeps a handled key from the box and the dialog.
    if (watched == cboFindText && IsEnter(event) && btnFind->isEnabled()) {
        Search();
        return true;
    }
    if (watched == lstFind && IsEnter(event)) {
        // With nothing selected this passes -1, which Locate ignores.
        Locate(SelectedRow());
        return true;
    }
    if (watched == lstFind && IsMenuKey(event)) {
        // Without a current row the rectangle is empty and the menu opens at the top left of the
        // list.
        const QRect current = lstFind->visualRect(lstFind->currentIndex());
        QMenu::exec(lstFind->actions(), lstFind->viewport()->mapToGlobal(current.bottomLeft()),
                    nullptr, lstFind);
        return true;
    }
    if (watched == lstFind->viewport() && event->type() == QEvent::MouseMove &&
        results_->rowCount() > 0 && Hint() != kHowToLocate)
        SetHint(kHowToLocate);
    return QDialog::eventFilter(watched, event);
}

void TfrmFind::FocusFirstField() {
    if (cboFindText->isEnabled())
        cboFindText->setFocus();
    else if (cboReplaceText->isEnabled())
        cboReplaceText->setFocus();
}

void TfrmFind::Search() {
    // Comes first: a running sort may still read the rows that SetRows is about to remove.
    StopWork();
    SetHint(kCanReplace);
    results_->SetRows({});
    radgrpReplace->setEnabled(false);
    AddBoxTextToHistory(cboFindText, package_.Histories().FindText);
    // Text, matching and scope are read once here, so changing the boxes during the search does
    // not affect it.
    scan_ = std::make_unique<FindScan>(package_.Tree(), cboFindText->currentText(),
                                       static_cast<MatchMode>(cboMatching->currentIndex()),
                                       static_cast<FindScope>(cboFindArea->currentIndex()));
    // Made before the first slice, so that a change between any two slices is noticed.
    treeWatch_ = std::make_unique<TreeChangeWatch>(package_.Tree());
    SetBusy(true);
    // The first slice runs at once and not from the timer. A scan and sort that fit into it are
    // finished when Search returns.
    ContinueWork();
}

void TfrmFind::SortBy(FindColumn column) {
    sortColumn_ = column;
    // The direction flips on every call, whichever column is clicked. It starts as descending, so
    // a first click on one column sorts ascending and a following click on another sorts
    // descending.
    descending_ = !descending_;
    lstFind->horizontalHeader()->setSortIndicator(
        static_cast<int>(column), descending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    // A running search sorts its rows so when it ends.
    if (scan_ || (!sortsFound_ && results_->rowCount() == 0)) return;
    // Ends the old sort before the new one is built; the assignment alone would have both alive
    // for a moment. The order of an unfinished sort was never applied, so the rows are still as
    // they were.
    sort_.reset();
    sort_ = std::make_unique<SteppedRowSort>(sortsFound_ ? found_ : results_->Rows(), sortColumn_,
                                             descending_);
    SetBusy(true);
    ContinueWork();
}

// Needs replaceAll_, scan_ or sort_ to be set: without the first two it uses sort_ unchecked.
// StopWork therefore stops the timer together with dropping the work.
void TfrmFind::ContinueWork() {
    const auto until = FindScan::Clock::now() + slice_;
    if (replaceAll_) {
        if (replaceAll_->Continue(until))
            FinishReplaceAll();
        else
            ShowProgress(kReplacing, replaceAll_->Percent());
        return;
    }
    if (scan_) {
        // Asked before the scan goes on, since the events handled since the last slice may have
        // changed the tree.
        if (treeWatch_->Changed()) {
            StopWork();
            SetHint(kTreeChanged);
            return;
        }
        if (!scan_->Continue(until)) {
            ShowProgress(kSearching, scan_->Percent());
            return;
        }
        // The rows must be in found_ before the sort is made over them. sortsFound_ keeps
        // Searching() true now that scan_ is gone.
        found_ = scan_->TakeRows();
        scan_.reset();
        treeWatch_.reset();
        sortsFound_ = true;
        sort_ = std::make_unique<SteppedRowSort>(found_, sortColumn_, descending_);
    }
    // Reached straight from a finished scan as well; the sort then works to the same deadline and
    // gets no slice of its own.
    if (!sort_->Continue(until)) {
        ShowProgress(kSorting, sort_->Percent());
        return;
    }
    TakeSortedRows();
}

void TfrmFind::ShowProgress(const QString& format, int percent) {
    progress_->setFormat(format);
    progress_->setValue(percent);
    progress_->show();
    nextSlice_->start();
}

void TfrmFind::TakeSortedRows() {
    std::vector<uint32_t> order = sort_->TakeOrder();
    // The sort reads the rows, so it ends before they are moved.
    sort_.reset();
    if (sortsFound_) {
        found_.Reorder(std::move(order));
        results_->SetRows(std::exchange(found_, {}));
        // Clears sortsFound_ and the hourglass before ShowFound selects a row and moves the focus.
        StopWork();
        ShowFound();
        return;
    }
    // With rows a, b, c an order of 2, 0, 1 shows c, a, b.
    results_->Reorder(std::move(order));
    StopWork();
}

void TfrmFind::FinishSortOfShownRows() {
    // The sort of a search's rows is left alone: those are in found_, not yet in the list.
    if (!sort_ || sortsFound_) return;
    sort_->Continue(SteppedRowSort::Clock::time_point::max());
    TakeSortedRows();
}

// Leaves the rows shown and replaceAll_ as they are. With nothing running it changes nothing, so
// callers need not ask first. sort_ goes before found_ is emptied, because it may be reading it.
void TfrmFind::StopWork() {
    nextSlice_->stop();
    scan_.reset();
    treeWatch_.reset();
    sort_.reset();
    found_ = {};
    sortsFound_ = false;
    SetBusy(false);
    progress_->hide();
}

void TfrmFind::ShowFound() {
    if (results_->rowCount() == 0) {
        // Nothing to replace: if replace mode was on, this leaves it through the toggled handler.
        radgrpFind->setChecked(true);
    } else {
        lstFind->selectRow(0);
        lstFind->setFocus();
        radgrpReplace->setEnabled(true);
    }
    SetHint(kFindCompleted);
}

void TfrmFind::EnterReplaceMode(bool replacing) {
    if (replacing) {
        cboReplaceVal->setEditText(QString());
        // Only a search by link path has a find text that is part of the paths to replace. After a
        // search by node name the box starts empty.
        const bool byPath = cboFindArea->currentIndex() == static_cast<int>(FindScope::LinkPath);
        cboReplaceText->setEditText(byPath ? cboFindText->currentText() : QString());
    }
    for (QWidget* findControl :
         {static_cast<QWidget*>(cboFindText), static_cast<QWidget*>(labFindText_),
          static_cast<QWidget*>(cboFindArea), static_cast<QWidget*>(labFindArea_),
          static_cast<QWidget*>(btnFind)})
        findControl->setEnabled(!replacing);
    for (QWidget* replaceControl :
         {static_cast<QWidget*>(cboReplaceVal), static_cast<QWidget*>(labReplaceVal_),
          static_cast<QWidget*>(btnReplace), static_cast<QWidget*>(btnReplaceAll)})
        replaceControl->setEnabled(replacing);
    // Decides whether cboReplaceText is open, so it runs before FocusFirstField, which picks the
    // first enabled box. With "All Name" both boxes it tries are disabled and it moves no focus.
    MatchingChanged();
    if (replacing)
        FocusFirstField();
    else
        cboFindText->setFocus();
}

void TfrmFind::MatchingChanged() {
    const bool byPart = cboMatching->currentIndex() == static_cast<int>(MatchMode::AnyPart);
    const bool enabled = radgrpReplace->isChecked() && byPart;
    cboReplaceText->setEnabled(enabled);
    labReplaceText_->setEnabled(enabled);
}

int TfrmFind::SelectedRow() const {
    const QModelIndexList selected = lstFind->selectionModel()->selectedRows();
    // The list allows a single selection, so the first row is the only one; -1 stands for none.
    return selected.isEmpty() ? -1 : selected.front().row();
}

ReplaceText TfrmFind::Replacement() const {
    return {static_cast<MatchMode>(cboMatching->currentIndex()), cboReplaceText->currentText(),
            cboReplaceVal->currentText()};
}

void TfrmFind::AddReplaceTextsToHistories() {
    TQvsaveOperateInfo& histories = package_.Histories();
    // A disabled box took no part in the replacement, so its text is not remembered.
    if (cboReplaceText->isEnabled()) AddBoxTextToHistory(cboReplaceText, histories.ReplaceText);
    if (cboReplaceVal->isEnabled()) AddBoxTextToHistory(cboReplaceVal, histories.ReplaceVal);
}

void TfrmFind::ReplaceSelected() {
    FinishSortOfShownRows();
    // Read after the sort has ended: a row number from before could mean another row by now.
    const int row = SelectedRow();
    if (row < 0) return;
    // Put back afterwards, so that work already running keeps its hourglass.
    const bool wasBusy = busy_;
    SetBusy(true);
    const Outcome<bool> changed =
        ReplaceRow(results_->Rows(), static_cast<size_t>(row), Replacement(), package_, &journal_);
    SetBusy(wasBusy);
    // Three results: a failure is told, a change updates the row and calls replaced_, and a row
    // that needed no change passes silently. The texts enter the histories in all three.
    if (!changed) {
        Tell(changed.Why());
    } else if (*changed) {
        results_->RowChanged(row);
        replaced_();
    }
    AddReplaceTextsToHistories();
}

void TfrmFind::ReplaceEveryRow() {
    FinishSortOfShownRows();
    if (replaceAll_) return;
    replaceAll_ =
        std::make_unique<SteppedReplaceAll>(results_->Rows(), Replacement(), package_, &journal_);
    SetBusy(true);
    // Closed while the rows change: a new search, a sort or a single replace would work on
    // rows half replaced. What had the focus gets it back.
    focusBeforeReplacing_ = focusWidget();
    settings_->setEnabled(false);
    lstFind->setEnabled(false);
    ContinueWork();
}

void TfrmFind::FinishReplaceAll() {
    // Taken out before replaceAll_ is destroyed, as the messages and counts are needed below.
    const ReplaceAllOutcome outcome = replaceAll_->Outcome();
    replaceAll_.reset();
    StopWork();
    for (const Failure& why : outcome.leftAlone) Tell(why);
    // Must come before setFocus, which needs an enabled widget, and before
    // AddReplaceTextsToHistories, which skips disabled boxes. Controls that EnterReplaceMode
    // disabled one by one stay disabled when their parent is enabled again.
    settings_->setEnabled(true);
    lstFind->setEnabled(true);
    // The pointer is null if nothing had the focus or if that widget has gone since.
    if (focusBeforeReplacing_) focusBeforeReplacing_->setFocus();
    if (outcome.replaced > 0) {
        results_->AllRowsChanged();
        replaced_();
    }
    AddReplaceTextsToHistories();
}

void TfrmFind::Locate(int row) {
    if (row < 0) return;
    const FindRow& hit = results_->Row(row);
    if (TNode* node = NodeToLocate(hit, package_.Tree())) {
        locate_(node, hit.link);
        return;
    }
    Tell({CannotFindNodeText(NodePath(hit.node.Get()))});
}

void TfrmFind::PackageReplaced() {
    StopWork();
    results_->SetRows({});
    // Cleared before ShowHistories, which keeps whatever text it finds in a box.
    for (QComboBox* box : {cboFindText, cboReplaceText, cboReplaceVal}) box->clearEditText();
    ShowHistories();
    radgrpFind->setChecked(true);
    radgrpReplace->setEnabled(false);
    // Called directly as well, because a hidden window's toggled handler does not switch the mode.
    EnterReplaceMode(false);
    SetHint(kCanReplace);
}

void TfrmFind::SetBusy(bool busy) {
    // Passes on changes only, so the person interface gets true and false in turn however often
    // the steps of one job set the same state.
    if (busy_ == busy) return;
    busy_ = busy;
    person_.SetBusy(busy);
}

void TfrmFind::Tell(const Failure& why) {
    person_.Tell(why.Text(), why.icon);
}

void TfrmFind::ShowHistories() {
    const TQvsaveOperateInfo& histories = package_.Histories();
    ShowHistory(cboFindText, histories.FindText);
    ShowHistory(cboReplaceText, histories.ReplaceText);
    ShowHistory(cboReplaceVal, histories.ReplaceVal);
}

}  // namespace tavlo
