/*
 * Builds the property dialog around a TSetLinkerFile and keeps its widgets and the editor in step.
 * The editor holds the records, while the widgets hold just the texts on show. A move, a delete or
 * OK passes through one routine that copies the field texts into the editor, runs the action and
 * shows the state it left. Browsing and choosing an example write to the link path field, and that
 * text reaches the records with the next such action.
 */
#include "editing/ui/Setlinkerfileform.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/PersonInterface.h"

namespace tavlo {

namespace {

const QString kTip = QStringLiteral(
    "Tip: If you want to view the typing format of link-path, please click the drop-down list "
    "below.");
constexpr int kExamplesExtraWidth = 30;
// Every file, also those without a dot in their names (README, Makefile).
const QString kEveryFile = QStringLiteral("All files (*)");

}  // namespace

// AddButton runs while the members are still being initialised, so it may rely on the QDialog
// base, which is complete by then, but not on members declared after the button. The widgets have
// the dialog as their ancestor, and Qt deletes them with it.
TfrmSetLinkerFile::TfrmSetLinkerFile(OpenPackage& package, TUndoJournal& journal, EditHost& host,
                                     PersonInterface& person, TNode* node, int startIndex,
                                     QWidget* parent)
    : QDialog(parent),
      person_(person),
      editor_(package, journal, host, person, node, startIndex),
      edtLinkPath_(new QLineEdit(this)),
      btnExamples_(new QToolButton(this)),
      examples_(new QMenu(this)),
      memDescription_(new QPlainTextEdit(this)),
      grpLink_(new QGroupBox(this)),
      btnBrowse_(AddButton(QStringLiteral("btnBrowse"), QStringLiteral("&Browse..."))),
      btnFirst_(AddButton(QStringLiteral("btnFirst"), QStringLiteral("&First"))),
      btnBack_(AddButton(QStringLiteral("btnBack"), QStringLiteral("&Back"))),
      btnNext_(AddButton(QStringLiteral("btnNext"), QStringLiteral("&Next"))),
      btnLast_(AddButton(QStringLiteral("btnLast"), QStringLiteral("&Last"))),
      btnDelete_(AddButton(QStringLiteral("btnDelete"), QStringLiteral("&Delete"))),
      btnOK_(AddButton(QStringLiteral("btnOK"), QStringLiteral("OK"))),
      btnCancel_(AddButton(QStringLiteral("btnCancel"), QStringLiteral("Cancel"))) {
    setObjectName(QStringLiteral("frmSetLinkerFile"));
    setWindowTitle(QStringLiteral("Setting property"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    edtLinkPath_->setObjectName(QStringLiteral("edtLinkPath"));
    memDescription_->setObjectName(QStringLiteral("memDescription"));
    memDescription_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grpLink_->setObjectName(QStringLiteral("grpLink"));
    MakeExamples();

    auto* fields = new QVBoxLayout(grpLink_);
    auto* tip = new QLabel(kTip, grpLink_);
    tip->setWordWrap(true);
    fields->addWidget(tip);
    fields->addWidget(new QLabel(QStringLiteral("Link Path"), grpLink_));
    fields->addWidget(MakePathRow());
    fields->addWidget(new QLabel(QStringLiteral("Description"), grpLink_));
    fields->addWidget(memDescription_);

    auto* moves = new QHBoxLayout;
    for (QPushButton* button : {btnFirst_, btnBack_, btnNext_, btnLast_, btnDelete_})
        moves->addWidget(button);
    moves->addStretch();
    auto* closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(btnOK_);
    closing->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grpLink_);
    layout->addLayout(moves);
    layout->addLayout(closing);
    // The dialog takes the size its layout asks for and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Enter in the link path field presses OK; in the description it starts a new line.
    btnOK_->setDefault(true);

    ConnectButtons();
    // Fills the empty widgets from the editor's starting record.
    Present();
}

QPushButton* TfrmSetLinkerFile::AddButton(const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // then take Enter from OK.
    button->setAutoDefault(false);
    return button;
}

// The layout moves the field and both buttons from the dialog into the row widget, which becomes
// their parent.
QWidget* TfrmSetLinkerFile::MakePathRow() {
    auto* row = new QWidget(grpLink_);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    btnExamples_->setObjectName(QStringLiteral("btnExamples"));
    btnExamples_->setArrowType(Qt::DownArrow);
    btnExamples_->setPopupMode(QToolButton::InstantPopup);
    btnExamples_->setMenu(examples_);
    layout->addWidget(edtLinkPath_, 1);
    layout->addWidget(btnExamples_);
    layout->addWidget(btnBrowse_);
    return row;
}

// Each entry carries its position in FormatExamples(), which ChooseExample uses to look the
// example up again.
void TfrmSetLinkerFile::MakeExamples() {
    examples_->setObjectName(QStringLiteral("FormatExamples"));
    const auto& examples = TSetLinkerFile::FormatExamples();
    int widest = 0;
    for (int i = 0; i < static_cast<int>(examples.size()); ++i) {
        QAction* item = examples_->addAction(examples[static_cast<size_t>(i)].item);
        connect(item, &QAction::triggered, this, [this, i] { ChooseExample(i); });
        widest = std::max(widest, examples_->fontMetrics().horizontalAdvance(item->text()));
    }
    // With a widest text of 200 pixels the menu is at least 230 wide.
    examples_->setMinimumWidth(widest + kExamplesExtraWidth);
}

void TfrmSetLinkerFile::ConnectButtons() {
    // The action is captured by value because the connection outlives this call. The bool that the
    // moves return is dropped here: Present shows what the editor holds whether the move went
    // through or stopped.
    const auto on = [this](QPushButton* button, const std::function<void()>& action) {
        connect(button, &QPushButton::clicked, this, [this, action] { Act(action); });
    };
    on(btnFirst_, [this] { editor_.First(); });
    on(btnBack_, [this] { editor_.Back(); });
    on(btnNext_, [this] { editor_.Next(); });
    on(btnLast_, [this] { editor_.Last(); });
    on(btnDelete_, [this] { editor_.Delete(); });
    connect(btnOK_, &QPushButton::clicked, this, &TfrmSetLinkerFile::Confirm);
    // Bypasses Act, so the typed text is not handed over and the node's links stay as they were.
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnBrowse_, &QPushButton::clicked, this, &TfrmSetLinkerFile::Browse);
}

// The texts must go in before the action, which works on the editor's path and description;
// Present then overwrites the fields, so text not handed over first would be lost.
void TfrmSetLinkerFile::Act(const std::function<void()>& action) {
    editor_.path = edtLinkPath_->text();
    editor_.description = memDescription_->toPlainText();
    action();
    Present();
}

void TfrmSetLinkerFile::Present() {
    edtLinkPath_->setText(editor_.path);
    memDescription_->setPlainText(editor_.description);
    grpLink_->setTitle(editor_.GroupCaption());
    const TSetLinkerFile::ButtonStates states = editor_.Buttons();
    btnFirst_->setEnabled(states.first);
    btnBack_->setEnabled(states.back);
    btnNext_->setEnabled(states.next);
    btnLast_->setEnabled(states.last);
    btnDelete_->setEnabled(states.remove);
    // Comes last because disabling a button that has the focus, such as the one just clicked,
    // moves the focus elsewhere.
    edtLinkPath_->setFocus();
}

// Act runs the lambda before it returns, so capturing the local by reference is sound. When Ok
// returns false the dialog stays open with the fields refreshed.
void TfrmSetLinkerFile::Confirm() {
    bool closes = false;
    Act([this, &closes] { closes = editor_.Ok(); });
    if (closes) accept();
}

// The editor needs the current text to work out the start folder. The chosen file goes into the
// field alone, and an empty answer keeps what was typed.
void TfrmSetLinkerFile::Browse() {
    editor_.path = edtLinkPath_->text();
    const QString chosen = person_.ChooseFile(QString(), editor_.BrowseStart(), kEveryFile);
    if (!chosen.isEmpty()) edtLinkPath_->setText(chosen);
    edtLinkPath_->setFocus();
}

// The index must be a valid position in FormatExamples(), as the lookup does not check it. An
// example without a tooltip clears the one set by an earlier choice.
void TfrmSetLinkerFile::ChooseExample(int index) {
    const TSetLinkerFile::FormatExample& example =
        TSetLinkerFile::FormatExamples()[static_cast<size_t>(index)];
    edtLinkPath_->clear();
    edtLinkPath_->setToolTip(example.tooltip);
    edtLinkPath_->setText(example.path);
    edtLinkPath_->setFocus();
}

void SetLinkerFile(OpenPackage& package, TUndoJournal& journal, EditHost& host,
                   PersonInterface& person, TNode* node, int startIndex, QWidget* parent,
                   const ModalRunner& run) {
    // The dialog lives on the stack, so run must not return before the dialog is finished with.
    TfrmSetLinkerFile dialog(package, journal, host, person, node, startIndex, parent);
    run(dialog);
}

}  // namespace tavlo
