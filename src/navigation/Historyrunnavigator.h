#pragma once

#include <QList>
#include <QString>

#include "model/NodeRole.h"
#include "packages/Container.h"

namespace tavlo {

class TNode;
class TNodeTree;

// One line of the history's drop-down: the link path that was run, and the role its
// icon is drawn for.
struct HistoryMenuEntry {
    QString path;
    NodeRole role;
};

// Where Back or Next lead: the node to select and the display position of its link.
// No node: nothing is to be selected.
struct HistoryStop {
    TNode* node = nullptr;
    int linkIndex = 0;
};

// The links run lately, newest first, each (node, link position) once, at most
// kCapacity. Back and Next step through them as a browser does, selecting a run's node
// and link without running it again. Kept in memory only.
//
// An entry is reached only while it is valid (its package is still open) and its node is
// still in the main tree; any other entry is skipped, as the entries of a closed package
// are. The navigator keeps the enabled states of Back, Next and the drop-down as its
// operations leave them; the window shows them.
class THistoryRunNavigator {
  public:
    static constexpr int kCapacity = 15;

    explicit THistoryRunNavigator(const TNodeTree& mainTree) : mainTree_(mainTree) {}

    // True from the first Back until browsing ends.
    bool Browsing() const { return browsing_; }
    // Remembers a run at the front, unless the person is browsing.
    void RecordRun(TNode* node, int linkIndex, const QString& path);
    // The first Back goes to the newest run; later ones to older runs.
    HistoryStop Back();
    // While browsing, goes to newer runs.
    HistoryStop Next();
    // Any click or key in the tree or the links list: the next Back starts again from
    // the newest run.
    void EndBrowsing();
    // The package is closed: its entries stay listed but lead nowhere.
    void Invalidate();
    // Every entry, newest first, valid or not.
    QList<HistoryMenuEntry> FillMenu() const;

    bool BackEnabled() const { return backEnabled_; }
    bool NextEnabled() const { return nextEnabled_; }
    bool DownEnabled() const { return downEnabled_; }
    const TSinglenessList& History() const { return history_; }

  private:
    bool Reachable(int index) const;
    // The newest reachable entry's index; 0 when there is none.
    int NewestReachable() const;
    HistoryStop CurrentStop() const;

    const TNodeTree& mainTree_;
    TSinglenessList history_{kCapacity};
    bool browsing_ = false;
    bool backEnabled_ = false;
    bool nextEnabled_ = false;
    bool downEnabled_ = false;
};

}  // namespace tavlo
