/*
 * Builds the main window around an open package: path box and tree on the left, the node's details
 * and links on the right, progress and hint below. A change of the tree's current node runs
 * through TreeSelectionChanged, which stores it in the package and then brings path box, right
 * pane, commands and hint in step. Command states are worked out afresh from one set of facts at
 * each refresh. Work such as opening, saving and running goes out through signals and callbacks.
 * Closing hides the window in the notification area unless an exit was requested or the icon
 * cannot be shown.
 */
#include "shell/Main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTreeView>

#include "common/PersonInterface.h"
#include "common/ProgramFolder.h"
#include "editing/NodeEdits.h"
#include "find/ui/Findform.h"
#include "model/CannotFindNode.h"
#include "model/NodePaths.h"
#include "model/Noderolemodle.h"
#include "model/ui/NodeTreeModel.h"
#include "packages/OpenPackage.h"
#include "packages/PackageMenuHints.h"
#include "shell/Aboutform.h"
#include "shell/Bannerpicture.h"
#include "shell/Help.h"
#include "shell/Interface.h"
#include "shell/MainCommands.h"
#include "shell/MainDropping.h"
#include "shell/MainEditing.h"
#include "shell/MainExchange.h"
#include "shell/MainFind.h"
#include "shell/MainHistory.h"
#include "shell/MainLaying.h"
#include "shell/PackageWaitDialog.h"
#include "shell/Product.h"
#include "shell/Systrayicon.h"
#include "shell/TreeMian.h"
#include "shell/Winsyssingleinstance.h"
#include "shell/ui/EnterKey.h"
#include "shell/ui/LinksList.h"
#include "shell/ui/NodeDrawDelegate.h"
#include "shell/ui/PathBox.h"
#include "shell/ui/RightPane.h"
#include "shell/ui/RoleIconList.h"

namespace tavlo {

namespace {

constexpr int kProgressPanelWidth = 50;
constexpr int kTreeIndent = 19;
constexpr int kBannerHeight = 24;
// Subtracted wherever the panes' widths are worked out, so it has to stay the width given to
// setHandleWidth.
constexpr int kSplitterWidth = 4;

// A key going down, or asked about before the window's shortcuts take it.
bool IsKey(const QEvent* event, int key, Qt::KeyboardModifiers modifiers) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    // Qt delivers both event types as a QKeyEvent, so the cast holds for either.
    const auto* press = static_cast<const QKeyEvent*>(event);
    // The keypad flag is dropped, so Delete on the keypad counts like the other one. The remaining
    // modifiers must match exactly: Shift+Delete is neither the plain key nor the one with Ctrl.
    return press->key() == key && (press->modifiers() & ~Qt::KeypadModifier) == modifiers;
}

}  // namespace

// The parts are made in the order they lean on each other: the panes, then the commands, then the
// editing, which the laying, find and exchange parts take by reference. Selections that arrive
// before the editing exists are harmless to the commands, because RefreshCommandStates returns
// until then.
TfrmMain::TfrmMain(OpenPackage& package, PersonInterface& person, QWidget* parent)
    : QMainWindow(parent),
      package_(package),
      person_(person),
      tree_(package.Tree()),
      icons_(std::make_unique<RoleIconList>(ProgramFolder() + QStringLiteral("/ico"))),
      model_(new NodeTreeModel(tree_, this)),
      treeMain_(new QTreeView(this)),
      treeMian_(std::make_unique<TtreeMian>(package, *model_, *treeMain_)),
      delegate_(new TNodeDrawDelegate(
          tree_, [this] { return Focus() == FocusArea::Tree; }, this)),
      panRightview_(new TRightPane(*icons_, person, this)),
      splitter_(new QSplitter(this)),
      progress_(new QProgressBar(this)),
      hint_(new QLabel(this)),
      trayIcon_(new TQvTrayIcon(ProgramIcon(), kProductName, this)),
      passwordCheck_(DialogPasswordAsker(this, person)),
      trayIconShown_([this] { return trayIcon_->EnsureShown(); }) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(ProgramIcon());
    model_->SetIconSource([this](const TNode& node) { return icons_->IconOf(node); });

    splitter_->setObjectName(QStringLiteral("Splitter1"));
    splitter_->setHandleWidth(kSplitterWidth);
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(CreateLeftPane());
    splitter_->addWidget(panRightview_);
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 1);
    setCentralWidget(splitter_);
    connect(splitter_, &QSplitter::splitterMoved, this, [this] {
        // The share is kept in thousandths of both panes' widths together: 300 and 500 give 500 *
        // 1000 / 800 = 625. ApplyPlacement and resizeEvent turn it back into widths. Panes without
        // any width leave the old share, which also avoids a division by zero.
        const QList<int> sizes = splitter_->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        if (total > 0) rightPanePermille_ = sizes.value(1) * 1000 / total;
    });

    commands_ = std::make_unique<TMainCommands>(*this, [this] { return Focus(); });
    ConnectCommands();
    editing_ = std::make_unique<TMainEditing>(*this, *this, package_, *commands_, *treeMian_,
                                              *LinksList(), person_);
    // A selection, also while the window is hidden, or a package loaded may change what
    // the commands can do.
    connect(treeMain_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmMain::RefreshCommandStates);
    connect(model_, &QAbstractItemModel::modelReset, this, &TfrmMain::RefreshCommandStates);
    RefreshCommandStates();
    laying_ =
        std::make_unique<TMainLaying>(*this, *this, *commands_, *editing_, *treeMian_, *model_);
    AcceptDroppedItems(*treeMain_->viewport(), *LinksList()->viewport(), *editing_,
                       laying_->TreeDrag());
    history_ = std::make_unique<TMainHistory>(*this, *this, *commands_, *icons_, *treeMian_,
                                              *LinksList(), person_);
    find_ = std::make_unique<TMainFind>(*this, *this, package_, *commands_, *editing_, *model_,
                                        person_);
    exchange_ = std::make_unique<TMainExchange>(
        *this, *this, package_, *commands_, *editing_,
        [this](const TNode& node) { return icons_->IconOf(node); }, person_,
        [this] { emit SaveRequested(); });
    model_->SetRenamer(
        [this](TNode* node, const QString& typed) { return NameEdited(node, typed); });
    CreateStatusBar();
    connect(trayIcon_, &TQvTrayIcon::ShowRequested, this, [this] { ShowMainWindow(true); });
    connect(trayIcon_, &TQvTrayIcon::ExitRequested, this, &TfrmMain::RequestExit);
    // The desktop's session ending closes the program instead of hiding it.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { exitRequested_ = true; });
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* old, QWidget* now) { FocusChanged(old, now); });
    // The package shown keeps other programs out while it is shown; one that another
    // program holds is waited for in front of whatever the person sees.
    package_.HoldWhileOpen([this](const QString& text, const std::function<bool()>& tryAgain) {
        QWidget* front = QApplication::activeModalWidget();
        return WaitForPackage(front ? front : this, text, tryAgain);
    });
    // Both lambdas capture the window, so their handles are kept and cancelled in the destructor.
    folderHeard_ = package_.OnFolderChanged([this](const QString&) { PackagePathChanged(); });
    saveOfferedHeard_ =
        package_.OnSaveOffered([this](bool offered) { commands_->EnableSave(offered); });
    // The package's histories follow the path box: a change the box reports is written there, and
    // the box starts with the list the package holds.
    connect(cboPath_, &TPathBox::HistoryChanged, this,
            [this](const QStringList& entries) { package_.Histories().Path = entries; });
    cboPath_->SetHistory(package_.Histories().Path);
    ClearModified();
    UpdateCaption();
    resize(800, 560);
    // The person starts in the tree.
    treeMain_->setFocus();
    // Made after resize, because it takes the window's size at this moment, 800 by 560, as the
    // full-mode size until a saved placement replaces it.
    displayMode_ =
        std::make_unique<TInterfaceMode>(*this, *panRightview_, *commands_->mnuDisplayModel);
}

TfrmMain::~TfrmMain() {
    // Nothing may reach this window while its parts go.
    disconnect(qApp, nullptr, this, nullptr);
    // Taking the model and the lists apart may still change a selection, and the slots behind
    // these signals read the package and parts that are about to go.
    treeMain_->selectionModel()->disconnect(this);
    LinksList()->disconnect(this);
    // The editing commands go while the tree they follow is still whole.
    editing_.reset();
    // The model watches the package's tree, which may outlive the window or die first.
    delete model_;
    folderHeard_.Cancel();
    saveOfferedHeard_.Cancel();
    // Its wait would show on this window.
    package_.StopHolding();
}

// Also sets up the links list of the right pane, which takes part in the same key handling as the
// tree. This runs before commands_ is made, so nothing here may use it directly; the pop-up menus
// are joined to the two lists later, in ConnectCommands.
QWidget* TfrmMain::CreateLeftPane() {
    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("panMainview"));
    imgLeftviewTop_ = new TQvBannerPicture(pane);
    imgLeftviewTop_->setObjectName(QStringLiteral("imgLeftviewTop"));
    imgLeftviewTop_->setMinimumHeight(kBannerHeight);
    auto* labAddress = new QLabel(QStringLiteral("Path"), imgLeftviewTop_);
    labAddress->setObjectName(QStringLiteral("labAddress"));
    labAddress->setStyleSheet(QStringLiteral("color: white;"));
    cboPath_ = new TPathBox(imgLeftviewTop_);
    auto* strip = new QHBoxLayout(imgLeftviewTop_);
    strip->setContentsMargins(4, 2, 2, 2);
    strip->addWidget(labAddress);
    strip->addWidget(cboPath_, 1);
    connect(cboPath_, &TPathBox::PathEntered, this, &TfrmMain::PathEntered);

    treeMain_->setObjectName(QStringLiteral("treeMain"));
    model_->ShowIn(*treeMain_);
    treeMain_->setItemDelegate(delegate_);
    treeMain_->setHeaderHidden(true);
    treeMain_->setFrameShape(QFrame::NoFrame);
    treeMain_->setIndentation(kTreeIndent);
    // Lets the view measure one row for all of them, which holds as long as the delegate gives
    // every row the same height.
    treeMain_->setUniformRowHeights(true);
    // Clicks and keys do not start editing by themselves; a name is edited in place when code asks
    // the view for it.
    treeMain_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeMain_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the node itself shows as selected, so that its silver shows whole.
    treeMain_->setStyleSheet(QStringLiteral("QTreeView { show-decoration-selected: 0; }"));
    treeMain_->setContextMenuPolicy(Qt::CustomContextMenu);
    treeMain_->installEventFilter(this);
    // A view gets a new selection model whenever a model is set on it. This connection, the one in
    // the constructor and the disconnect in the destructor therefore count on the tree keeping the
    // model it has now.
    connect(treeMain_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmMain::TreeSelectionChanged);
    connect(treeMain_, &QTreeView::doubleClicked, this, &TfrmMain::RunSelectedNode);
    // The right pane must not keep records of nodes that a reset destroys.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { panRightview_->ShowNode(nullptr); });
    // The banner that imports a picture does not show it by itself; setting it here on both strips
    // keeps the two panes alike.
    connect(panRightview_->Banner(), &TQvBannerPicture::PictureImported, this,
            [this](const QPixmap& picture) {
                imgLeftviewTop_->SetPicture(picture);
                panRightview_->Banner()->SetPicture(picture);
            });

    TlstRelativelyLink* list = LinksList();
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->installEventFilter(this);
    connect(list, &QTreeWidget::itemSelectionChanged, this, &TfrmMain::LinkRowChanged);
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { RunIn(Focus()); });

    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(imgLeftviewTop_);
    layout->addWidget(treeMain_, 1);
    return pane;
}

// Items of the main menu ask Focus() at the moment they are triggered, while commands joined
// through Connect are handed the area they act on. The lambdas look up the window's members when
// they run, not when they are connected.
void TfrmMain::ConnectCommands() {
    TMainCommands& c = *commands_;
    connect(c.FileMenu(), &QMenu::aboutToShow, this, [this] {
        commands_->RefreshFileMenu(package_.Folder());
        LookForContainingFolder(Focus());
    });
    connect(c.NodeMenu(), &QMenu::aboutToShow, this, &TfrmMain::RefreshCommandStates);
    connect(c.TreePopup(), &QMenu::aboutToShow, this,
            [this] { LookForContainingFolder(FocusArea::Tree); });
    connect(c.LinksPopup(), &QMenu::aboutToShow, this,
            [this] { LookForContainingFolder(FocusArea::Links); });
    connect(treeMain_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        commands_->TreePopup()->popup(treeMain_->viewport()->mapToGlobal(at));
    });
    connect(LinksList(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        commands_->LinksPopup()->popup(LinksList()->viewport()->mapToGlobal(at));
    });

    connect(c.mnuOpenParentFolder, &QAction::triggered, this,
            [this] { OpenContainingFolder(Focus()); });
    // The window does none of this work itself but passes the requests on as its own signals;
    // whoever listens to them carries them out.
    connect(c.mnuNew, &QAction::triggered, this, &TfrmMain::NewRequested);
    connect(c.mnuOpen, &QAction::triggered, this, &TfrmMain::OpenRequested);
    connect(c.mnuSave, &QAction::triggered, this, &TfrmMain::SaveRequested);
    connect(c.mnuSaveAs, &QAction::triggered, this, &TfrmMain::SaveAsRequested);
    connect(c.mnuSetPassword, &QAction::triggered, this, &TfrmMain::SetPasswordRequested);
    connect(c.mnuOptions, &QAction::triggered, this, &TfrmMain::OptionsRequested);
    connect(c.mnuExit, &QAction::triggered, this, &TfrmMain::RequestExit);

    c.Connect(NodeCommand::Run, [this](FocusArea area) { RunIn(area); });
    c.Connect(NodeCommand::OpenContainingFolder,
              [this](FocusArea area) { OpenContainingFolder(area); });
    // Up, Expand and Collapse concern the tree's node wherever the command came from, so the area
    // is ignored.
    c.Connect(NodeCommand::Up, [this](FocusArea) { treeMian_->SelectParent(); });
    c.Connect(NodeCommand::Expand, [this](FocusArea) { ExpandSelected(); });
    c.Connect(NodeCommand::Collapse, [this](FocusArea) { CollapseSelected(); });
    // displayMode_ is still null when this is connected, as the constructor makes it last; the
    // lambda reads it when the item is triggered.
    connect(c.mnuDisplayModel, &QAction::triggered, this, [this] { displayMode_->Toggle(); });
    connect(c.mnuTavloHelp, &QAction::triggered, this, [this] { OpenHelp(person_); });
    connect(c.mnuAbout, &QAction::triggered, this, [this] { ShowAbout(this); });
}

void TfrmMain::CreateStatusBar() {
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setFixedWidth(kProgressPanelWidth);
    progress_->setTextVisible(false);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    // An empty box would only look like something is stuck: the bar shows while work
    // moves it, and work puts it back to 0 (or fills it) when it ends.
    progress_->hide();
    // Positions 1 to 99 show the bar, 0 and 100 hide it. The setValue(0) above came before this
    // connection and so reaches no handler, which is why the bar is hidden explicitly at the
    // start.
    connect(progress_, &QProgressBar::valueChanged, progress_,
            [this](int position) { progress_->setVisible(position > 0 && position < 100); });
    hint_->setObjectName(QStringLiteral("StatusHint"));
    statusBar()->addWidget(progress_);
    statusBar()->addWidget(hint_, 1);
}

TlstRelativelyLink* TfrmMain::LinksList() const {
    return panRightview_->Links();
}

QMenu* TfrmMain::ReopenMenu() const {
    return commands_->mnuReopen;
}

TNode* TfrmMain::RecycleBin() const {
    return package_.RecycleBin();
}

TNode* TfrmMain::Bookmark() const {
    return package_.Bookmark();
}

// Drops what the window still shows or remembers of the package before: the last node, the path
// and its list, and what the history and find parts hold. The tree's own nodes are not touched
// here.
void TfrmMain::ResetMainWindow() {
    ShowEmptyTree();
    cboPath_->SetHistory({});
    history_->PackageReplaced();
    find_->FindWindow().PackageReplaced();
}

void TfrmMain::FillPathHistory(const QStringList& paths) {
    cboPath_->SetHistory(paths);
}

// Falls back to the first root when the package has no selection; an empty tree just gets the
// focus.
void TfrmMain::FocusTreeAndShowSelected() {
    treeMain_->setFocus();
    TNode* node = package_.Selected();
    if (!node) node = tree_.FirstRoot();
    if (!node) return;
    SelectNode(node);
    // Needed besides SelectNode, because TreeSelectionChanged fills the right pane only while the
    // window is visible.
    ShowNode(node);
}

// The path box is cleared here by hand, since ShowPathOf leaves its text alone when there is no
// node.
void TfrmMain::ShowEmptyTree() {
    lastSelected_.Reset();
    ShowNode(nullptr);
    cboPath_->clearEditText();
    ShowCommandsOf(nullptr);
}

// The remembered node may have left this tree since, for example by being deleted; it then counts
// as none, so that its path does not enter the history.
TNode* TfrmMain::LastSelectedNode() const {
    TNode* node = lastSelected_.Get();
    return node && node->Tree() == &tree_ ? node : nullptr;
}

bool TfrmMain::SelectNode(TNode* node) {
    // Has to be read before the call below, which makes the node current and would turn the answer
    // into true for a node that was not.
    const bool alreadyCurrent = node && NodeTreeModel::NodeOf(treeMain_->currentIndex()) == node;
    if (!treeMian_->SelectNode(node)) return false;
    // The view tells of no change for a node that stays current, yet a move or a rename
    // may have given it another place or name to show.
    if (alreadyCurrent) TreeSelectionChanged(treeMain_->currentIndex());
    return true;
}

// A position of 0 or less asks for the node alone. The node goes first, because selecting it fills
// the list the row is looked up in. When no row has the position, the list still gets the focus
// and the answer is still true: it tells about the node, not the link.
bool TfrmMain::SelectNodeAndLink(TNode* node, int displayPosition) {
    if (!SelectNode(node)) return false;
    if (displayPosition > 0) {
        TlstRelativelyLink* list = LinksList();
        list->setFocus();
        if (QTreeWidgetItem* row = list->RowOfDisplayPosition(displayPosition)) {
            list->setCurrentItem(row);
            list->scrollToItem(row);
        }
    }
    return true;
}

void TfrmMain::ShowNode(TNode* node) {
    panRightview_->ShowNode(node);
    // The recycle bin is reported as changed with every node shown, so whatever follows the tree
    // brings the bin up to date as well.
    if (TNode* recycleBin = package_.RecycleBin()) tree_.NotifyChanged(recycleBin);
}

void TfrmMain::SetModified() {
    package_.SetModified(true);
}

void TfrmMain::ClearModified() {
    package_.SetModified(false);
}

bool TfrmMain::IsModified() const {
    return package_.IsModified();
}

TfrmMain::FocusArea TfrmMain::Focus() const {
    // The window's focus widget stays while one of its menus is open.
    const QWidget* focused = focusWidget();
    // Just the two lists themselves count. With the focus in the path box, or in an editor opened
    // inside the tree, the answer is Neither.
    if (focused == treeMain_) return FocusArea::Tree;
    if (focused && focused == LinksList()) return FocusArea::Links;
    return FocusArea::Neither;
}

// For the tree this is the path of the node's first link, for the links list that of the selected
// row. An empty text stands for no path, and both callers then leave their callback uncalled.
QString TfrmMain::LinkPathIn(FocusArea area) const {
    switch (area) {
        case FocusArea::Tree: {
            const TNode* node = package_.Selected();
            const LinkRecord* own = node ? node->FirstLink() : nullptr;
            return own ? own->FPlaceName : QString();
        }
        case FocusArea::Links:
            return LinksList()->SelectedLinkPath();
        case FocusArea::Neither:
            break;
    }
    return QString();
}

// Reached through the view's signal when the current node changes, and straight from SelectNode
// when the node stays current but may have a new name or place.
void TfrmMain::TreeSelectionChanged(const QModelIndex& current) {
    TNode* node = NodeTreeModel::NodeOf(current);
    package_.Select(node);
    // The view makes a node current without selecting it when it first gets the focus.
    if (current.isValid() && !treeMain_->selectionModel()->isSelected(current))
        treeMain_->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    // While the window is hidden only the package's selection follows. The path box, the right
    // pane, the hint and the last node stay as they were, and FocusTreeAndShowSelected shows the
    // right pane itself.
    if (!isVisible()) return;

    // With a single node there is no other one to come from, so it counts as its own predecessor
    // and its path goes into the history.
    if (tree_.IsEmpty())
        lastSelected_.Reset();
    else if (tree_.Count() == 1)
        lastSelected_ = NodeRef(tree_.FirstRoot());
    const QString path = NodePath(node);
    // The history takes the node being left, not the one entered: going from A to B adds the path
    // of A. Without a known node before, the path of the new one is taken out of the list instead.
    if (const TNode* last = LastSelectedNode())
        cboPath_->AddToHistory(NodePath(last));
    else
        cboPath_->RemoveFromHistory(path);
    ShowPathOf(node);
    ShowNode(node);
    // Moves on only after the history has used the old value; any sooner, a path would be added on
    // arriving at a node instead of on leaving it.
    lastSelected_ = NodeRef(node);
    ShowCommandsOf(node);

    // The first selection comes with the start; it tells which package is open.
    if (firstSelection_ || statusBar()->isHidden())
        SetHint(PackagePathHint(package_.Folder()));
    else
        SetHint(NodeHint(node));
    firstSelection_ = false;
}

void TfrmMain::LinkRowChanged() {
    // A refill while the tree has the focus changes nothing on the right.
    if (Focus() == FocusArea::Tree) return;
    TNode* node = package_.Selected();
    QTreeWidgetItem* row = LinksList()->SelectedRow();
    if (node && row && Focus() == FocusArea::Links) {
        panRightview_->ShowLink(node, row);
        SetHint(LinkHint(LinksList()->RecordOf(row)));
    }
    // Also reached with the focus in neither list or with no row selected; the right pane and the
    // hint then stay, but the Run state still follows the row.
    ShowCommandsOfRow();
}

void TfrmMain::FocusChanged(QWidget* old, QWidget* now) {
    // The application reports focus moves in all its windows; those that neither enter nor leave
    // the tree are of no concern here.
    if (old != treeMain_ && now != treeMain_) return;
    // Selections and grey links are drawn by whether the tree has the focus.
    treeMain_->viewport()->update();
    if (now != treeMain_) return;
    // Back from the links list: the node's own link again, with its Run state.
    ShowNode(package_.Selected());
    ShowCommandsOf(package_.Selected());
}

void TfrmMain::ShowCommandsOf(TNode* node) {
    // Kept as a reference and not as a bare pointer, since the node may be gone by the next
    // refresh; CommandFactsNow checks it again each time.
    commandsNode_ = NodeRef(node);
    runSource_ = RunSource::Node;
    // F9 must be in step with what is shown at once, not only when a menu opens.
    RefreshCommandStates();
}

void TfrmMain::ShowCommandsOfRow() {
    // commandsNode_ stays as it is, so the facts about parent and children go on describing the
    // node shown last while Run follows the row.
    runSource_ = RunSource::LinkRow;
    RefreshCommandStates();
}

// Asks the callback once as a menu opens and keeps the answer, which CommandFactsNow merely reads;
// the many other refreshes thus cost no lookup. An empty path or a callback that is not set gives
// false.
void TfrmMain::LookForContainingFolder(FocusArea area) {
    const QString path = LinkPathIn(area);
    containingFolderFound_ = !path.isEmpty() && hasContainingFolder_ && hasContainingFolder_(path);
    RefreshCommandStates();
}

CommandFacts TfrmMain::CommandFactsNow() const {
    CommandFacts facts;
    // Two nodes are read here: the package's selection and the one last given to ShowCommandsOf.
    // They can differ, because a selection made while the window is hidden changes the first
    // alone.
    const TNode* selected = package_.Selected();
    const TNode* shown = commandsNode_.Get();
    // A node that is no longer in this tree counts as none, as in LastSelectedNode; its parent and
    // children would say nothing about the tree on screen.
    if (shown && shown->Tree() != &tree_) shown = nullptr;
    const TlstRelativelyLink* links = LinksList();
    const QTreeWidgetItem* row = links->SelectedRow();
    facts.windowShown = isVisible();
    facts.treeHasNodes = !tree_.IsEmpty();
    facts.selected = !selected                 ? SelectedKind::None
                     : IsSpecialNode(selected) ? SelectedKind::Special
                                               : SelectedKind::Ordinary;
    facts.shownHasParent = shown && shown->Parent();
    facts.shownHasChildren = shown && shown->HasChildren();
    facts.runSource = runSource_;
    facts.shownNodeRuns = CanRunNode(shown);
    facts.rowLinkRuns = CanRunLink(links->RecordOf(row));
    facts.linkRowSelected = row != nullptr;
    facts.clipboardHolds = !editing_->Clipboard().IsEmpty();
    facts.copiedSourceExists = editing_->Clipboard().CopiedSource(tree_) != nullptr;
    facts.hasContainingFolder = containingFolderFound_;
    facts.canUndo = package_.Journal().UndoCommand().enabled;
    facts.canRedo = package_.Journal().RedoCommand().enabled;
    return facts;
}

void TfrmMain::RefreshCommandStates() {
    // The editing commands come last while the window is made.
    if (!editing_) return;
    commands_->Apply(CommandStatesOf(CommandFactsNow()));
}

void TfrmMain::PathEntered(const QString& text) {
    // An emptied box goes back to the selected node. Its path enters the history, and SelectNode,
    // finding the node already current, runs the whole display again, which also puts the path
    // into the box where the text differs. With nothing selected the box stays empty.
    if (text.isEmpty()) {
        TNode* selected = package_.Selected();
        if (!selected) return;
        cboPath_->AddToHistory(NodePath(selected));
        cboPath_->setCurrentIndex(0);
        SelectNode(selected);
        return;
    }
    if (TNode* found = FindNodeByPath(text, tree_)) {
        SelectNode(found);
        return;
    }
    person_.Tell(CannotFindNodeText(text), PersonInterface::Icon::Error);
    treeMain_->setFocus();
    treeMian_->ShowSelected();
}

void TfrmMain::ShowPathOf(const TNode* node) {
    const QString path = NodePath(node);
    // The text is compared first because setting it, even to the same words, would move the cursor
    // in the box.
    if (node && !path.isEmpty() && cboPath_->currentText() != path) cboPath_->setEditText(path);
}

// The model hands over a name typed in place. False means the name was refused and the person has
// been told; a name that comes out unchanged is no refusal and gives true.
bool TfrmMain::NameEdited(TNode* node, const QString& typed) {
    const Outcome<NameChange> renamed = editing_->Editor().Rename(node, typed);
    if (!renamed) {
        // The box shows the program's text alone: the sibling that has the name is in view.
        person_.TellTitled(TNodeEditor::kRenameRefusedCaption, renamed.Why().message,
                           renamed.Why().icon);
        return false;
    }
    // The editor showed the node again; the path box names it anew.
    if (renamed->Changed() && node == package_.Selected()) {
        ShowPathOf(node);
        // Its new name may have sorted it out of sight.
        treeMian_->ShowSelected();
    }
    return true;
}

// With the focus in neither list, Run does nothing.
void TfrmMain::RunIn(FocusArea area) {
    switch (area) {
        case FocusArea::Tree:
            RunSelectedNode();
            break;
        case FocusArea::Links:
            RunSelectedRow();
            break;
        case FocusArea::Neither:
            break;
    }
}

// Runs the package's selection, which also follows while the window is hidden, so the view need
// not be asked.
void TfrmMain::RunSelectedNode() {
    TNode* node = package_.Selected();
    if (node && runNode_) runNode_(node);
}

void TfrmMain::RunSelectedRow() {
    TNode* node = package_.Selected();
    // The callback gets the node and the row's place in the list, counted from 1; anything below 1
    // runs nothing.
    const int position = LinksList()->SelectedDisplayPosition();
    if (node && position > 0 && runLink_) runLink_(node, position);
}

void TfrmMain::ExpandSelected() {
    if (TNode* node = package_.Selected()) treeMian_->ExpandSubtree(node);
}

void TfrmMain::CollapseSelected() {
    if (TNode* node = package_.Selected()) treeMian_->CollapseSubtree(node);
}

void TfrmMain::OpenContainingFolder(FocusArea area) {
    const QString path = LinkPathIn(area);
    if (!path.isEmpty() && openContainingFolder_) openContainingFolder_(path);
}

// The window owns the guard from here on, and the connection ends with it. Show requests ask for
// the password check, just as those from the notification area do.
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

// With verify, a hidden window appears only after the package's password check. A minimized window
// still counts as visible to Qt, so it is brought back without asking.
void TfrmMain::ShowMainWindow(bool verify) {
    if (verify && !isVisible()) {
        const Outcome<bool> verified = passwordCheck_.Verify(package_);
        if (!verified) person_.Tell(verified.Why().Text(), verified.Why().icon);
        // A check that fails with an error has been told above; a plain false ends here without a
        // message, and the window stays hidden.
        if (!verified || !*verified) return;
    }
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void TfrmMain::RequestExit() {
    // Has to be set before close(), which runs closeEvent at once; without the flag the window
    // would just hide in the notification area.
    exitRequested_ = true;
    close();
}

// The same file is read now and written again when the window closes. If no placement can be read,
// the size from the constructor stands; if no file was ever given, nothing is written.
void TfrmMain::KeepPlacementIn(const QString& file) {
    placementFile_ = file;
    if (const std::optional<WindowPlacement> saved = ReadPlacement(file)) ApplyPlacement(*saved);
}

WindowPlacement TfrmMain::Placement() const {
    WindowPlacement placement;
    placement.maximized = isMaximized();
    // A maximized window comes back to the place it had before.
    const QRect normal = placement.maximized ? normalGeometry() : frameGeometry();
    placement.position = normal.topLeft();
    placement.simpleMode = displayMode_->IsSimple();
    // In simple mode the window is narrower than its full size, so displayMode_ supplies the size.
    // In full mode it is the present size, or for a maximized window the one it returns to.
    placement.fullSize = placement.simpleMode
                             ? displayMode_->FullSize()
                             : (placement.maximized ? normalGeometry().size() : size());
    placement.rightPanePermille = rightPanePermille_;
    placement.rightPaneSplit = panRightview_->DescriptionLinksSplitter()->saveState();
    return placement;
}

void TfrmMain::ApplyPlacement(const WindowPlacement& placement) {
    move(placement.position);
    displayMode_->Restore(placement.fullSize, placement.simpleMode);
    rightPanePermille_ = placement.rightPanePermille;
    // A share of 0 means none was recorded, and the splitter keeps its own division.
    if (rightPanePermille_ > 0) {
        // Worked out from the saved width rather than the splitter's, which is not settled before
        // the window is laid out. A width of 804 leaves 800 for the panes; a share of 625 gives
        // 500 to the right and 300 to the left.
        const int panes = placement.fullSize.width() - kSplitterWidth;
        const int right = panes * rightPanePermille_ / 1000;
        splitter_->setSizes({panes - right, right});
    }
    if (!placement.rightPaneSplit.isEmpty())
        panRightview_->DescriptionLinksSplitter()->restoreState(placement.rightPaneSplit);
    // Comes last and changes just the state, so the position and size set above remain the ones to
    // return to. A window still hidden takes the state on when it is shown.
    if (placement.maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmMain::SaveFinalPlacement() {
    if (placementFile_.isEmpty()) return;
    QString error;
    // Only the window's look is lost, so a full disk is not worth a message at exit.
    if (!WritePlacement(placementFile_, Placement(), &error)) qWarning("%s", qUtf8Printable(error));
}

void TfrmMain::UpdateCaption() {
    // A new package has no folder until its first save.
    const QString& folder = package_.Folder();
    setWindowTitle(folder.isEmpty() ? kProductTitle + QStringLiteral(" - New package")
                                    : kProductTitle + u'-' + u'[' + folder + u']');
}

QString TfrmMain::Hint() const {
    return hint_->text();
}

void TfrmMain::SetHint(const QString& text) {
    hint_->setText(text);
}

void TfrmMain::PackagePathChanged() {
    UpdateCaption();
    if (isVisible()) SetHint(PackagePathHint(package_.Folder()));
}

// True lets the closing go on: an exit was requested, or there is no icon through which a hidden
// window could be brought back. The exit is tested first, so that leaving does not bring the icon
// up. False means the window has been hidden instead.
bool TfrmMain::HideToNotificationArea() {
    if (exitRequested_ || !trayIconShown_()) return true;
    hide();
    return false;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // mayClose_ is asked only when the window would really close, not when it merely hides;
    // without the callback nothing holds the closing up.
    if (!HideToNotificationArea() || (mayClose_ && !mayClose_())) {
        event->ignore();
        return;
    }
    event->accept();
    // Saved before Closed goes out, while the splitters and the display mode can still be read
    // whatever the listeners do.
    SaveFinalPlacement();
    emit Closed();
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // In simple mode the right pane is hidden and there is nothing to divide.
    if (!isVisible() || panRightview_->isHidden()) return;
    // Keeps the panes' proportion as the window changes: with a splitter 1004 wide and a share of
    // 625, the right pane gets 1000 * 625 / 1000 = 625. Without a share the panes are equal: a
    // width of 800 gives 800 / 2 - 2 = 398, and the left pane gets 800 - 4 - 398 = 398.
    const int rightWidth = rightPanePermille_ > 0
                               ? (splitter_->width() - kSplitterWidth) * rightPanePermille_ / 1000
                               : width() / 2 - 2;
    const QList<int> sizes = splitter_->sizes();
    if (sizes.size() == 2 && sizes[1] != rightWidth)
        splitter_->setSizes({splitter_->width() - kSplitterWidth - rightWidth, rightWidth});
}

bool TfrmMain::event(QEvent* event) {
    // Menu hints go to the hint panel; the status bar's own message would cover the
    // progress bar too. Moving off an item keeps its hint while the menu is open; once
    // no menu is open, the hint goes with it.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (!tip.isEmpty() || !QApplication::activePopupWidget()) SetHint(tip);
        // True keeps the base class from passing the tip on to the status bar.
        return true;
    }
    return QMainWindow::event(event);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == treeMain_) {
        // Two keys are tried in turn: Delete alone, and Ctrl+Delete, which deletes for good. Once
        // the ShortcutOverride is accepted, Qt sends the same key as an ordinary press, which
        // comes through here again and does the deleting.
        for (const bool forGood : {false, true}) {
            if (!IsKey(event, Qt::Key_Delete, forGood ? Qt::ControlModifier : Qt::NoModifier))
                continue;
            // Delete is the tree's own key, also on a special node, where the Delete item is
            // off: the window's shortcut leaves it to the tree.
            if (event->type() == QEvent::ShortcutOverride)
                event->accept();
            else
                editing_->DeleteSelected(forGood);
            return true;
        }
    }
    // True keeps Enter from the list's own handling, which could otherwise act on the same key a
    // second time.
    if (IsEnterKey(event)) {
        if (watched == treeMain_) {
            // The Enter that ends a name typed in place reaches the tree too; it is the
            // name's.
            if (!treeMian_->IsEditingName()) RunSelectedNode();
            return true;
        }
        if (watched == LinksList()) {
            RunSelectedRow();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace tavlo
