#include "navigation/Historyrunnavigator.h"

#include "model/LinkRecord.h"

namespace tavlo {

void THistoryRunNavigator::RecordRun(TNode* node, int linkIndex, const QString& path) {
    if (browsing_ || !node) return;
    history_.Add(node, linkIndex, path);
    downEnabled_ = true;
    // The run just recorded is where Back goes, so Back need not wait for the next click.
    backEnabled_ = true;
}

HistoryStop THistoryRunNavigator::Back() {
    HistoryStop stop;
    if (!browsing_ && history_.Count() > 0) {
        // Entries of a closed package are all older than those of the open one, so this is
        // the newest entry unless the newest runs' nodes have left the tree.
        history_.SetCurrentIndex(NewestReachable());
        browsing_ = Reachable(history_.CurrentIndex());
        stop = CurrentStop();
    } else if (browsing_) {
        history_.StepOlder(mainTree_);
        stop = CurrentStop();
    }
    if (history_.CurrentIndex() >= history_.Count() - 1) backEnabled_ = false;
    nextEnabled_ = history_.CurrentIndex() > 0;
    return stop;
}

HistoryStop THistoryRunNavigator::Next() {
    if (!browsing_ || history_.Count() == 0) return {};
    history_.StepNewer(mainTree_);
    if (history_.CurrentIndex() == 0) nextEnabled_ = false;
    backEnabled_ = history_.CurrentIndex() < history_.Count();
    return CurrentStop();
}

void THistoryRunNavigator::EndBrowsing() {
    nextEnabled_ = false;
    backEnabled_ = Reachable(NewestReachable());
    browsing_ = false;
}

void THistoryRunNavigator::Invalidate() {
    history_.InvalidateAll();
    backEnabled_ = false;
}

QList<HistoryMenuEntry> THistoryRunNavigator::FillMenu() const {
    QList<HistoryMenuEntry> entries;
    entries.reserve(history_.Count());
    // Only local links are recorded; the role tells a folder, a file or an address apart.
    for (int i = 0; i < history_.Count(); ++i) {
        const QString& path = history_.Item(i).Caption;
        entries.append({path, RoleOfLink(LinkKind::LocalOrLan, path)});
    }
    return entries;
}

bool THistoryRunNavigator::Reachable(int index) const {
    return index >= 0 && index < history_.Count() && history_.Item(index).Reachable(mainTree_);
}

int THistoryRunNavigator::NewestReachable() const {
    for (int i = 0; i < history_.Count(); ++i)
        if (Reachable(i)) return i;
    return 0;
}

HistoryStop THistoryRunNavigator::CurrentStop() const {
    const int current = history_.CurrentIndex();
    if (!Reachable(current)) return {};
    const struNodeItem& entry = history_.Item(current);
    return {entry.Node.Get(), entry.LinkIndex};
}

}  // namespace tavlo
