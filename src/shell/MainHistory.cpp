#include "shell/MainHistory.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include "navigation/ShellOpen.h"
#include "shell/MainCommands.h"
#include "shell/MainWindowHost.h"
#include "shell/TreeMian.h"
#include "shell/ui/CommandIcon.h"
#include "shell/ui/LinksList.h"
#include "shell/ui/RoleIconList.h"

namespace tavlo {

namespace {

constexpr int kDropDownWidth = 14;

bool IsModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

// A click, or a key that does more than hold a modifier for a shortcut: the modifier of
// Back's and Next's keys must not end the browsing those keys step through.
bool IsClickOrKey(const QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            return true;
        case QEvent::KeyPress:
            return !IsModifierKey(static_cast<const QKeyEvent*>(event)->key());
        default:
            return false;
    }
}

QAction* MakeButton(QToolBar* toolBar, const char* name, const QString& caption,
                    const QString& hint, const QKeySequence& key, const QString& icon) {
    auto* button = new QAction(CommandIcon(icon), caption, toolBar);
    button->setObjectName(QString::fromLatin1(name));
    button->setStatusTip(hint);
    button->setToolTip(hint);
    button->setShortcut(key);
    return button;
}

}  // namespace

TMainHistory::TMainHistory(QWidget& window, MainWindowHost& host, TMainCommands& commands,
                           const RoleIconList& icons, TtreeMian& tree, TlstRelativelyLink& links,
                           PersonInterface& person)
    : QObject(&window),
      window_(window),
      host_(host),
      person_(person),
      icons_(icons),
      navigator_(tree.Tree()) {
    CreateButtons(commands);
    WatchClicksAndKeys(tree, links);
    ShowButtons();
}

void TMainHistory::CreateButtons(TMainCommands& commands) {
    QToolBar* toolBar = &commands.ToolBar();
    // A browser's keys; the desktop's own list for Back would also take Backspace.
    ToolBtnBack = MakeButton(toolBar, "ToolBtnBack", QStringLiteral("Back"),
                             QStringLiteral("Backward to last node"),
                             QKeySequence(Qt::ALT | Qt::Key_Left), QStringLiteral("go-previous"));
    ToolBtnNext = MakeButton(toolBar, "ToolBtnNext", QStringLiteral("Next"),
                             QStringLiteral("Forward to next node"),
                             QKeySequence(Qt::ALT | Qt::Key_Right), QStringLiteral("go-next"));
    // The narrow arrow beside Back has no hint of its own.
    ToolBtnDown = new QAction(toolBar);
    ToolBtnDown->setObjectName(QStringLiteral("ToolBtnDown"));
    popMnulHistoryRunNodeList = new QMenu(&window_);
    popMnulHistoryRunNodeList->setObjectName(QStringLiteral("popMnulHistoryRunNodeList"));
    ToolBtnDown->setMenu(popMnulHistoryRunNodeList);

    // In front of Up, as the tool bar has always shown them.
    toolBar->insertActions(commands.FirstNodeButton(), {ToolBtnBack, ToolBtnDown, ToolBtnNext});
    if (auto* arrow = qobject_cast<QToolButton*>(toolBar->widgetForAction(ToolBtnDown))) {
        arrow->setPopupMode(QToolButton::InstantPopup);
        arrow->setArrowType(Qt::DownArrow);
        arrow->setFixedWidth(kDropDownWidth);
    }

    connect(ToolBtnBack, &QAction::triggered, this, [this] {
        GoTo(navigator_.Back());
        ShowButtons();
    });
    connect(ToolBtnNext, &QAction::triggered, this, [this] {
        GoTo(navigator_.Next());
        ShowButtons();
    });
    connect(popMnulHistoryRunNodeList, &QMenu::aboutToShow, this, &TMainHistory::FillMenu);
}

void TMainHistory::WatchClicksAndKeys(TtreeMian& tree, TlstRelativelyLink& links) {
    // Installed after the window's own filter, so this one sees a key first: Enter ends
    // browsing before it runs the link, which is then recorded.
    QTreeView& view = tree.View();
    for (QObject* watched :
         {static_cast<QObject*>(&view), static_cast<QObject*>(view.viewport()),
          static_cast<QObject*>(&links), static_cast<QObject*>(links.viewport())})
        watched->installEventFilter(this);
}

bool TMainHistory::eventFilter(QObject* watched, QEvent* event) {
    if (IsClickOrKey(event)) EndBrowsing();
    return QObject::eventFilter(watched, event);
}

void TMainHistory::RecordRun(TNode* node, int displayPosition, const QString& path) {
    navigator_.RecordRun(node, displayPosition, path);
    ShowButtons();
}

void TMainHistory::EndBrowsing() {
    navigator_.EndBrowsing();
    ShowButtons();
}

void TMainHistory::PackageReplaced() {
    navigator_.Invalidate();
    ShowButtons();
}

void TMainHistory::GoTo(const HistoryStop& stop) {
    if (stop.node) host_.SelectNodeAndLink(stop.node, stop.linkIndex);
}

void TMainHistory::ShowButtons() {
    ToolBtnBack->setEnabled(navigator_.BackEnabled());
    ToolBtnNext->setEnabled(navigator_.NextEnabled());
    ToolBtnDown->setEnabled(navigator_.DownEnabled());
}

void TMainHistory::FillMenu() {
    popMnulHistoryRunNodeList->clear();
    for (const HistoryMenuEntry& entry : navigator_.FillMenu()) {
        // A path is shown as written: "&" is no mnemonic here.
        QString caption = entry.path;
        caption.replace(u'&', QStringLiteral("&&"));
        QAction* item =
            popMnulHistoryRunNodeList->addAction(icons_.IconFor(entry.role, entry.path), caption);
        // Runs the path again, whether its package is still open or not; the history and
        // the selection stay as they are.
        connect(item, &QAction::triggered, this, [this, path = entry.path] {
            // The desktop may refuse once the window has gone.
            ShellOpen(path, [history = QPointer<TMainHistory>(this)](const Failure& why) {
                if (history) history->person_.Tell(why.Text(), why.icon);
            });
        });
    }
}

}  // namespace tavlo
