#pragma once

#include <QDialog>
#include <functional>

#include "find/FindReplace.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

namespace tavlo {

class FindResultModel;
class OpenPackage;
class TUndoJournal;

// The find window: finds nodes by name or link path, lists the hits, locates a hit in the
// main tree, and replaces link paths one at a time or all at once, each replacement
// undoable. Made once and kept: the rows, their order and the settings stay between
// showings. The three text boxes show the package's histories and add to them.
class TfrmFind : public QDialog {
    Q_OBJECT
  public:
    // Selects the node in the main tree, and the link at a display position above 0.
    using Locator = std::function<void(TNode* node, int displayPosition)>;

    TfrmFind(OpenPackage& package, TUndoJournal& journal, Locator locate,
             std::function<void()> replaced, QWidget* parent = nullptr);

    FindResultModel& Results() const { return *results_; }
    QString Hint() const;

    // The buttons' commands, as a click runs them.
    void Search();
    void ReplaceSelected();
    void ReplaceEveryRow();
    void Locate(int row);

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
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* CreateSettings();
    void CreateList();
    void SetHint(const QString& text);
    void EnterReplaceMode(bool replacing);
    void MatchingChanged();
    void FocusFirstField();
    int SelectedRow() const;
    ReplaceText Replacement() const;
    void AddReplaceTextsToHistories();
    void ShowHistories();

    OpenPackage& package_;
    TUndoJournal& journal_;
    Locator locate_;
    std::function<void()> replaced_;
    FindResultModel* results_;
    QLabel* labFindText_;
    QLabel* labFindArea_;
    QLabel* labReplaceText_;
    QLabel* labReplaceVal_;
    QLabel* hint_;
};

}  // namespace tavlo
