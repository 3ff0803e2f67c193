#pragma once

#include <QDialog>
#include <functional>

#include "common/ui/ModalRunner.h"
#include "editing/Setlinkerfile.h"

class QGroupBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace tavlo {

// The property editor's dialog over TSetLinkerFile: the link path and description of one
// record at a time, the buttons that move between records, and the list of format
// examples beside the link path.
class TfrmSetLinkerFile : public QDialog {
    Q_OBJECT

  public:
    TfrmSetLinkerFile(OpenPackage& package, TUndoJournal& journal, EditHost& host,
                      PersonInterface& person, TNode* node, int startIndex,
                      QWidget* parent = nullptr);

    QLineEdit* edtLinkPath() const { return edtLinkPath_; }
    QPlainTextEdit* memDescription() const { return memDescription_; }
    QGroupBox* grpLink() const { return grpLink_; }
    QMenu* FormatExamples() const { return examples_; }
    QPushButton* btnBrowse() const { return btnBrowse_; }
    QPushButton* btnFirst() const { return btnFirst_; }
    QPushButton* btnBack() const { return btnBack_; }
    QPushButton* btnNext() const { return btnNext_; }
    QPushButton* btnLast() const { return btnLast_; }
    QPushButton* btnDelete() const { return btnDelete_; }
    QPushButton* btnOK() const { return btnOK_; }
    QPushButton* btnCancel() const { return btnCancel_; }

  private:
    QPushButton* AddButton(const QString& name, const QString& caption);
    QWidget* MakePathRow();
    void MakeExamples();
    void ConnectButtons();
    // Hands the fields to the editor, runs the action, and shows what it left.
    void Act(const std::function<void()>& action);
    void Present();
    void Browse();
    void ChooseExample(int index);
    void Confirm();

    PersonInterface& person_;
    TSetLinkerFile editor_;
    QLineEdit* edtLinkPath_;
    QToolButton* btnExamples_;
    QMenu* examples_;
    QPlainTextEdit* memDescription_;
    QGroupBox* grpLink_;
    QPushButton* btnBrowse_;
    QPushButton* btnFirst_;
    QPushButton* btnBack_;
    QPushButton* btnNext_;
    QPushButton* btnLast_;
    QPushButton* btnDelete_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
};

// Shows the property editor for the node modally and frees it; startIndex is the record
// shown first.
void SetLinkerFile(OpenPackage& package, TUndoJournal& journal, EditHost& host,
                   PersonInterface& person, TNode* node, int startIndex, QWidget* parent,
                   const ModalRunner& run = ExecModal);

}  // namespace tavlo
