#pragma once

#include <QDialog>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>

#include "common/Outcome.h"
#include "common/PersonInterface.h"
#include "find/FindReplace.h"
#include "find/FindRowOrder.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;

namespace tavlo {

class FindResultModel;
class OpenPackage;
class SteppedRowSort;
class TreeChangeWatch;
class TUndoJournal;

// The find window: finds nodes by name or link path, lists the hits, locates a hit in the
// main tree, and replaces link paths one at a time or all at once, each replacement
// undoable. Made once and kept: the rows, their order and the settings stay between
// showings. The three text boxes show the package's histories and add to them.
//
// A search runs in slices of a few milliseconds from the event loop, so the window paints
// and answers meanwhile; so does the sort of its rows, whose keys are made in slices and
// sorted on a thread of their own. The rows come in one reset at the end. A new search or
// hiding the window ends the running one. The tree does not change meanwhile: the window
// is modal and its replace commands wait for rows; should it change all the same, the
// search stops rather than visit a node that may have gone. A click on a column's header
// sorts the rows shown the same way; the replace commands wait for that sort to end.
// Replace All goes through the rows in slices as well, the window's settings and list
// closed to the person until it ends; hiding the window finishes it at once.
class TfrmFind : public QDialog {
    Q_OBJECT
  public:
    // Selects the node in the main tree, and the link at a display position above 0.
    using Locator = std::function<void(TNode* node, int displayPosition)>;

    // The person is told why a row was not replaced or located, and sees the hourglass
    // while the window works.
    TfrmFind(OpenPackage& package, TUndoJournal& journal, PersonInterface& person, Locator locate,
             std::function<void()> replaced, QWidget* parent = nullptr);
    ~TfrmFind() override;

    FindResultModel& Results() const { return *results_; }
    QString Hint() const;
    // A search runs, or the sort of the rows it found.
    bool Searching() const { return scan_ != nullptr || sortsFound_; }
    // The rows found or shown are being sorted.
    bool Sorting() const { return sort_ != nullptr; }
    // Replace All goes through the rows.
    bool Replacing() const { return replaceAll_ != nullptr; }
    // How long a slice of a search runs before the window's events get their turn.
    void SetSearchSlice(std::chrono::microseconds slice) { slice_ = slice; }

    // The buttons' commands, as a click runs them. Search starts the search, which a
    // small tree finishes at once.
    void Search();
    void ReplaceSelected();
    void ReplaceEveryRow();
    void Locate(int row);
    // Another package came in (or a new one): no rows of the one gone, empty boxes, and
    // find mode with replacing closed until a search finds something.
    void PackageReplaced();

    QRadioButton* radgrpFind;
    QRadioButton* radgrpReplace;
    QComboBox* cboMatching;
    QComboBox* cboFindText;
    QComboBox* cboFindArea;
    QComboBox* cboReplaceText;
    QComboBox* cboReplaceVal;
    QPushButton* btnFind;
    QPushButton* btnReplace;
    QPushButton* btnReplaceAll;
    QTableView* lstFind;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* CreateSettings();
    void CreateList();
    void SetHint(const QString& text);
    void ContinueWork();
    void TakeSortedRows();
    void FinishSortOfShownRows();
    void FinishReplaceAll();
    void StopWork();
    void SortBy(FindColumn column);
    void ShowProgress(const QString& format, int percent);
    void ShowFound();
    void EnterReplaceMode(bool replacing);
    void MatchingChanged();
    void FocusFirstField();
    int SelectedRow() const;
    ReplaceText Replacement() const;
    void AddReplaceTextsToHistories();
    void ShowHistories();
    void SetBusy(bool busy);
    void Tell(const Failure& why);

    OpenPackage& package_;
    TUndoJournal& journal_;
    PersonInterface& person_;
    Locator locate_;
    std::function<void()> replaced_;
    FindResultModel* results_;
    QWidget* settings_;
    QLabel* labFindText_;
    QLabel* labFindArea_;
    QLabel* labReplaceText_;
    QLabel* labReplaceVal_;
    QLabel* hint_;
    QProgressBar* progress_;
    QTimer* nextSlice_;
    std::unique_ptr<FindScan> scan_;
    std::unique_ptr<TreeChangeWatch> treeWatch_;
    // The rows of a finished search while they are sorted. sort_ reads them or the rows
    // shown; declared after them, it goes first.
    FindRows found_;
    bool sortsFound_ = false;
    std::unique_ptr<SteppedRowSort> sort_;
    std::unique_ptr<SteppedReplaceAll> replaceAll_;
    QPointer<QWidget> focusBeforeReplacing_;
    FindColumn sortColumn_ = FindColumn::Name;
    bool descending_ = true;
    bool busy_ = false;
    std::chrono::microseconds slice_{std::chrono::milliseconds(8)};
};

}  // namespace tavlo
