#include "shell/Main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTreeView>

#include "model/Noderolemodle.h"
#include "model/ShellIconSource.h"
#include "model/TreeUtilities.h"
#include "model/ui/NodeTreeModel.h"
#include "packages/CurrentPackage.h"
#include "shell/Aboutform.h"
#include "shell/Help.h"
#include "shell/Product.h"
#include "shell/Systrayicon.h"
#include "shell/Winsyssingleinstance.h"
#include "shell/ui/RoleIconList.h"
#include "storage/LoadData.h"

namespace tavlo {

namespace {

const QString kPackagePathHint = QStringLiteral("Current opened data package folder path:");
constexpr int kProgressPanelWidth = 50;
constexpr int kTreeIndent = 19;

}  // namespace

TfrmMain::TfrmMain(QWidget* parent)
    : QMainWindow(parent),
      icons_(std::make_unique<RoleIconList>(ProgramFolder() + QStringLiteral("/ico"))),
      model_(new NodeTreeModel(tree_, this)),
      treeMain_(new QTreeView(this)),
      progress_(new QProgressBar(this)),
      hint_(new QLabel(this)),
      trayIcon_(new TQvTrayIcon(ProgramIcon(), kProductName, this)),
      askPassword_(DialogPasswordAsker(this)),
      trayIconShown_([this] { return trayIcon_->EnsureShown(); }) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(ProgramIcon());
    SetShellIconSource(icons_.get());
    model_->SetIconSource([this](int index) { return icons_->Icon(index); });
    treeMain_->setObjectName(QStringLiteral("treeMain"));
    treeMain_->setModel(model_);
    treeMain_->setHeaderHidden(true);
    treeMain_->setFrameShape(QFrame::NoFrame);
    treeMain_->setIndentation(kTreeIndent);
    treeMain_->setUniformRowHeights(true);
    treeMain_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setCentralWidget(treeMain_);
    connect(treeMain_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmMain::TreeSelectionChanged);

    CreateMenus();
    CreateStatusBar();
    connect(trayIcon_, &TQvTrayIcon::ShowRequested, this, [this] { ShowMainWindow(true); });
    connect(trayIcon_, &TQvTrayIcon::ExitRequested, this, &TfrmMain::RequestExit);
    // The desktop's session ending closes the program instead of hiding it.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { exitRequested_ = true; });
    SetPackagePathListener([this](const QString&) { PackagePathChanged(); });
    UpdateCaption();
    resize(720, 520);
}

TfrmMain::~TfrmMain() {
    // The model watches tree_, a member that dies before the window's children do.
    delete model_;
    SetPackagePathListener(nullptr);
    SetShellIconSource(nullptr);
}

void TfrmMain::CreateMenus() {
    QMenu* mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* mnuExit = mnuFile->addAction(QStringLiteral("E&xit"), this, &TfrmMain::RequestExit);
    mnuExit->setStatusTip(QStringLiteral("Exit program"));

    QMenu* mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* mnuTavloHelp =
        mnuHelp->addAction(kProductName + QStringLiteral(" Help"), this, [] { OpenHelp(); });
    mnuTavloHelp->setObjectName(QStringLiteral("mnuTavloHelp"));
    QAction* mnuAbout =
        mnuHelp->addAction(QStringLiteral("About ") + kProductName + QStringLiteral("..."), this,
                           [this] { ShowAbout(this); });
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));
}

void TfrmMain::CreateStatusBar() {
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setFixedWidth(kProgressPanelWidth);
    progress_->setTextVisible(false);
    hint_->setObjectName(QStringLiteral("StatusHint"));
    statusBar()->addWidget(progress_);
    statusBar()->addWidget(hint_, 1);
}

bool TfrmMain::LoadPackage(const QString& folder) {
    TQvLoadData loader(tree_, folder);
    const bool loaded = loader.LoadPackage() != TQvLoadData::Outcome::Failed;
    tree_.SortAll();
    return loaded;
}

void TfrmMain::AdoptSingleInstance(std::unique_ptr<TWinSysSingleInstance> guard) {
    singleInstance_ = std::move(guard);
    // A start while this one is still starting needs nothing: the window shows anyway.
    connect(singleInstance_.get(), &TWinSysSingleInstance::ShowRequested, this, [this] {
        if (startupComplete_) ShowMainWindow(true);
    });
}

void TfrmMain::SetStartupComplete() {
    startupComplete_ = true;
    trayIcon_->SetStartupComplete();
}

void TfrmMain::ShowMainWindow(bool verify) {
    if (verify && !isVisible() && !VerifyCurrentPassword(askPassword_)) return;
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void TfrmMain::RequestExit() {
    exitRequested_ = true;
    close();
}

void TfrmMain::UpdateCaption() {
    setWindowTitle(kProductTitle + u'-' + u'[' + CurrentPackagePath() + u']');
}

QString TfrmMain::Hint() const {
    return hint_->text();
}

void TfrmMain::SetHint(const QString& text) {
    hint_->setText(text);
}

void TfrmMain::PackagePathChanged() {
    UpdateCaption();
    if (isVisible()) SetHint(kPackagePathHint + CurrentPackagePath());
}

void TfrmMain::TreeSelectionChanged(const QModelIndex& current) {
    TNode* node = NodeTreeModel::NodeOf(current);
    tree_.Select(node);
    // The first selection comes with the start; it tells which package is open.
    if (firstSelection_ || statusBar()->isHidden())
        SetHint(kPackagePathHint + CurrentPackagePath());
    else
        SetHint(node ? NodeHint(node) : QString());
    firstSelection_ = false;
}

bool TfrmMain::HideToNotificationArea() {
    if (exitRequested_ || !trayIconShown_()) return true;
    hide();
    return false;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (!HideToNotificationArea()) {
        event->ignore();
        return;
    }
    event->accept();
    emit Closed();
}

bool TfrmMain::event(QEvent* event) {
    // Menu hints go to the hint panel, which stays; the status bar's own message would
    // cover the progress bar too.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (!tip.isEmpty()) SetHint(tip);
        return true;
    }
    return QMainWindow::event(event);
}

}  // namespace tavlo
