#include "packages/ui/HistoryOpenMenu.h"

#include <QAction>
#include <QMenu>

#include "packages/Historyopenmanager.h"

namespace tavlo {

void FillReopenMenu(QMenu* menu, const THistoryOpenManager& recent, const QString& openFolder,
                    const std::function<void(int position)>& chosen) {
    // Choosing an item opens a package, which refills this menu while the item's signal
    // still runs: the old items go only once control is back in the event loop.
    for (QAction* old : menu->actions()) {
        menu->removeAction(old);
        old->deleteLater();
    }
    for (const ReopenItem& item : recent.VisibleItems(openFolder)) {
        // The leading digit is the item's key; an "&" in a folder is shown as itself.
        QString text = item.caption;
        text.replace(u'&', QStringLiteral("&&"));
        QAction* action = menu->addAction(u'&' + text);
        action->setData(item.position);
        const int position = item.position;
        QObject::connect(action, &QAction::triggered, menu,
                         [chosen, position] { chosen(position); });
    }
}

}  // namespace tavlo
