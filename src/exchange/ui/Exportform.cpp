/*
 * Leads the person through an export or an import in one dialog, whose four pages are the engine's
 * steps 0 to 3. The window keeps no step of its own: Next and Back move the engine, then ShowStep
 * redraws from engine_.Step(). Next passes the path on at step 0 and starts the run at step 3,
 * where running_ keeps the window open until the engine returns. The trees shown belong to the
 * engine, which must outlive the dialog because the destructor still calls it.
 */
#include "exchange/ui/Exportform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileIconProvider>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "common/FolderPath.h"
#include "common/PersonInterface.h"
#include "exchange/Export.h"
#include "exchange/Import.h"
#include "exchange/StepAndTell.h"
#include "exchange/ui/CheckTreeModel.h"
#include "exchange/ui/WizardSteps.h"
#include "storage/PackageFolderChooser.h"

namespace tavlo {

namespace {

constexpr int kBannerWidth = 120;

QPushButton* MakeButton(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    // Buttons in a dialog are auto-default, so Enter would press whichever has the focus; with
    // that off, Enter goes to btnNext, the one made default in CreateBottom.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// The engine is passed twice: as the common interface for the steps and as its own type for the
// path. Exactly one of export_ and import_ is set, and the code tells the two uses apart by that.
TfrmExport::TfrmExport(TQvExport& engine, WizardPerson& person,
                       const NodeTreeModel::IconOfNode& icons, QWidget* parent)
    : TfrmExport(engine, &engine, nullptr, person, icons, parent) {}

TfrmExport::TfrmExport(TQvImport& engine, WizardPerson& person,
                       const NodeTreeModel::IconOfNode& icons, QWidget* parent)
    : TfrmExport(engine, nullptr, &engine, person, icons, parent) {}

// The order matters: the pages and the bottom must exist before ConnectButtons, the label listener
// and ShowProgressOn use their widgets, and ShowStep comes last because it touches them all.
TfrmExport::TfrmExport(TQvComInterface& engine, TQvExport* exporting, TQvImport* importing,
                       WizardPerson& person, const NodeTreeModel::IconOfNode& icons,
                       QWidget* parent)
    : QDialog(parent), engine_(engine), export_(exporting), import_(importing), person_(person) {
    setObjectName(QStringLiteral("frmExport"));
    auto* imgPrompt = new QLabel;
    imgPrompt->setObjectName(QStringLiteral("imgPrompt"));
    imgPrompt->setFixedWidth(kBannerWidth);
    imgPrompt->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Asks for an icon of 60 pixels, half the banner's 120.
    imgPrompt->setPixmap(QApplication::windowIcon().pixmap(kBannerWidth / 2));

    labOperatorExplain = new QLabel;
    labOperatorExplain->setObjectName(QStringLiteral("labOperatorExplain"));
    labOperatorExplain->setWordWrap(true);
    QFont bold = labOperatorExplain->font();
    bold.setBold(true);
    labOperatorExplain->setFont(bold);

    auto* selectionModel = new CheckTreeModel(engine_.SelectionTree(), this);
    auto* previewModel = new NodeTreeModel(engine_.PreviewTree(), this);
    for (NodeTreeModel* model : {static_cast<NodeTreeModel*>(selectionModel), previewModel})
        model->SetIconSource(icons);
    auto* fileModel = new CheckTreeModel(engine_.Files().Tree(), this);
    // These nodes stand for files and folders, so their icon follows the file record that Files()
    // keeps for the node instead of the icons given for the other two trees.
    fileModel->SetIconSource([this](const TNode& node) {
        return QFileIconProvider().icon(engine_.Files().Of(&node).IsFile
                                            ? QAbstractFileIconProvider::File
                                            : QAbstractFileIconProvider::Folder);
    });

    // A page's index must equal its step, since ShowStep uses the step as the index: 0 path, 1
    // selection, 2 preview, 3 files. Adding the pages in another order would show the wrong one.
    pages_ = new QStackedWidget;
    pages_->addWidget(CreatePathPage());
    treeMain = CreateTree("treeMain", selectionModel);
    treeExprotMain = CreateTree("treeExprotMain", previewModel);
    treeFile = CreateTree("treeFile", fileModel);
    for (QTreeView* tree : {treeMain, treeExprotMain, treeFile}) pages_->addWidget(tree);

    auto* work = new QVBoxLayout;
    work->addWidget(labOperatorExplain);
    work->addWidget(pages_, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(imgPrompt);
    top->addLayout(work, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(CreateBottom());

    // One menu serves all the trees; RunMarkCommand picks the tree by the engine's step when a
    // command is chosen.
    popMnuMainview = new WizardMarkMenu([this](MarkCommand c) { RunMarkCommand(c); }, this);
    ConnectButtons();
    engine_.SetLabelListener([this](const QString& text) { labProgressInfo->setText(text); });
    person_.ShowProgressOn(prgRunProgress);
    resize(560, 400);
    ShowStep(engine_.Step());
}

TfrmExport::~TfrmExport() {
    // The listener holds this dialog, so an engine that lives on would otherwise write to a
    // deleted label.
    engine_.SetLabelListener({});
}

QWidget* TfrmExport::CreatePathPage() {
    txtSaveFolderPath = new QLineEdit;
    txtSaveFolderPath->setObjectName(QStringLiteral("txtSaveFolderPath"));
    btnBrowse = MakeButton("btnBrowse", QStringLiteral("Browse..."));
    auto* page = new QWidget;
    auto* row = new QHBoxLayout;
    row->addWidget(txtSaveFolderPath, 1);
    row->addWidget(btnBrowse);
    auto* column = new QVBoxLayout(page);
    column->addLayout(row);
    column->addStretch(1);
    return page;
}

QTreeView* TfrmExport::CreateTree(const char* name, NodeTreeModel* model) {
    auto* tree = new QTreeView;
    tree->setObjectName(QString::fromLatin1(name));
    tree->setHeaderHidden(true);
    // Every row is one line high: the view lays out a long tree without asking each row.
    tree->setUniformRowHeights(true);
    // Stops text editing only; a click on a check box still reaches the model's setData.
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    model->ShowIn(*tree);
    connect(tree, &QWidget::customContextMenuRequested, this, [this, tree](const QPoint& at) {
        // Item views report the position in their viewport's coordinates, so it is mapped from the
        // viewport, not from the tree.
        popMnuMainview->popup(tree->viewport()->mapToGlobal(at));
    });
    return tree;
}

// Makes the progress label and bar and both sets of buttons. Break and the label's panel start
// hidden because they belong to a run; ShowRunning swaps them with the other buttons.
QWidget* TfrmExport::CreateBottom() {
    panBottom_top = new QWidget;
    panBottom_top->setObjectName(QStringLiteral("panBottom_top"));
    labProgressInfo = new QLabel;
    labProgressInfo->setObjectName(QStringLiteral("labProgressInfo"));
    auto* info = new QHBoxLayout(panBottom_top);
    info->setContentsMargins(0, 0, 0, 0);
    info->addWidget(labProgressInfo);
    panBottom_top->hide();

    prgRunProgress = new QProgressBar;
    prgRunProgress->setObjectName(QStringLiteral("prgRunProgress"));
    prgRunProgress->setRange(0, 100);
    prgRunProgress->setValue(0);

    btnBack = MakeButton("btnBack", QStringLiteral("< &Back"));
    btnNext = MakeButton("btnNext", QStringLiteral("> &Next"));
    btnNext->setDefault(true);
    btnFinish = MakeButton("btnFinish", QStringLiteral("&Finish"));
    btnFinish->hide();
    btnCancel = MakeButton("btnCancel", QStringLiteral("Cancel"));
    btnBreak = MakeButton("btnBreak", QStringLiteral("Brea&k"));
    btnBreak->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {btnBack, btnNext, btnFinish, btnCancel, btnBreak})
        buttons->addWidget(button);

    auto* bottom = new QWidget;
    auto* column = new QVBoxLayout(bottom);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(panBottom_top);
    column->addWidget(prgRunProgress);
    column->addLayout(buttons);
    return bottom;
}

void TfrmExport::ConnectButtons() {
    connect(txtSaveFolderPath, &QLineEdit::textChanged, this, &TfrmExport::PathChanged);
    connect(btnBrowse, &QPushButton::clicked, this, &TfrmExport::Browse);
    connect(btnBack, &QPushButton::clicked, this, &TfrmExport::Back);
    connect(btnNext, &QPushButton::clicked, this, &TfrmExport::Next);
    // Finish and Cancel both close the window, which ends in reject, so the dialog's result is
    // Accepted only through Run.
    connect(btnFinish, &QPushButton::clicked, this, &TfrmExport::close);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmExport::close);
    connect(btnBreak, &QPushButton::clicked, this, &TfrmExport::Break);
}

// A path of blanks counts as none. textChanged also fires for setText, so a path filled in by
// Browse or Next passes here too.
void TfrmExport::PathChanged(const QString& text) {
    const bool given = !text.trimmed().isEmpty();
    btnNext->setEnabled(given);
    btnFinish->setEnabled(given);
}

// Call this after every move of the engine, or the page and the texts stay those of the earlier
// step.
void TfrmExport::ShowStep(int step) {
    const WizardStepText text = StepText(import_ != nullptr, step);
    setWindowTitle(text.caption);
    labOperatorExplain->setText(text.explanation);
    pages_->setCurrentIndex(step);
    btnBack->setEnabled(step > 0);
    if (step == 0) btnNext->setEnabled(true);
    QWidget* first = step == 0 ? txtSaveFolderPath : pages_->currentWidget();
    first->setFocus();
}

void TfrmExport::ShowRunning(bool running) {
    running_ = running;
    person_.SetTakingInput(running);
    if (running) labOperatorExplain->setText(RunningText(import_ != nullptr));
    // The marks must hold still while the copy walks them.
    pages_->setEnabled(!running);
    for (QPushButton* button : {btnBack, btnNext, btnFinish, btnCancel})
        button->setVisible(!running);
    btnBreak->setVisible(running);
    panBottom_top->setVisible(running);
    if (running) {
        // The button that had the focus has just been hidden, so the keyboard is given to Break.
        btnBreak->setFocus();
    } else {
        prgRunProgress->setValue(0);
        // Puts back the step's explanation, which RunningText had replaced, and the focus.
        ShowStep(engine_.Step());
    }
}

// A cancelled choice leaves the field as it was. Next hands over the field's text again, so an
// edit made after browsing still counts.
void TfrmExport::Browse() {
    if (import_) {
        const QString folder = ChoosePackageFolder(
            person_, QStringLiteral("Please select the path of imported file package:"), QString());
        if (folder.isEmpty()) return;
        txtSaveFolderPath->setText(folder);
        import_->SetSourceFolder(folder);
        return;
    }
    const QString folder =
        person_.ChooseFolder(QStringLiteral("Please select a path to store:"), QString());
    if (!folder.isEmpty()) txtSaveFolderPath->setText(RemoveTrailingSeparator(folder));
}

void TfrmExport::Back() {
    panBottom_top->hide();
    engine_.Back();
    ShowStep(engine_.Step());
}

void TfrmExport::Next() {
    // Read before the engine moves: the checks below need the step that was left, not the one
    // reached.
    const int step = engine_.Step();
    if (step == 3) {
        Run();
        return;
    }
    if (step == 0) {
        if (export_) export_->SetTargetFolder(txtSaveFolderPath->text());
        if (import_) import_->SetSourceFolder(txtSaveFolderPath->text());
    }
    bool moved = false;
    {
        // The block ends the busy cursor before the page changes.
        BusyCursor busy(person_);
        moved = StepAndTell(engine_, person_);
    }
    // The path check may have found the package one folder up.
    if (step == 0 && import_) txtSaveFolderPath->setText(import_->SourcePath());
    // A failed step leaves its page in place; at step 0 the focus returns to the path so that it
    // can be corrected.
    if (moved)
        ShowStep(engine_.Step());
    else if (step == 0)
        txtSaveFolderPath->setFocus();
}

void TfrmExport::Run() {
    ShowRunning(true);
    const bool done = StepAndTell(engine_, person_);
    if (done) {
        // Cleared before accept, because closeEvent ignores a close while it is set.
        running_ = false;
        accept();
        return;
    }
    ShowRunning(false);
    btnFinish->show();
}

// Only leaves a request with the engine; the window stays in its running state until StepAndTell
// returns in Run.
void TfrmExport::Break() {
    engine_.RequestBreak();
}

// The preview opens the same menu, but at step 2 a command does nothing. Only the file tree passes
// its file records along; the selection tree has none.
void TfrmExport::RunMarkCommand(MarkCommand command) {
    const int step = engine_.Step();
    if (step == 1)
        ApplyMarkCommand(command, engine_.SelectionTree(),
                         NodeTreeModel::NodeOf(treeMain->currentIndex()), nullptr);
    else if (step == 3)
        ApplyMarkCommand(command, engine_.Files().Tree(),
                         NodeTreeModel::NodeOf(treeFile->currentIndex()), &engine_.Files());
}

// Escape comes straight here without a close event, so this check is needed beside the one in
// closeEvent.
void TfrmExport::reject() {
    if (!running_) QDialog::reject();
}

void TfrmExport::closeEvent(QCloseEvent* event) {
    if (running_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace tavlo
