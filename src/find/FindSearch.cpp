/*
 * Walks the node tree depth first with an explicit stack and collects a row for each hit. The
 * constructor stacks the roots, Continue takes nodes off in batches and stacks their children, and
 * Search does the same in one unlimited run.
 */
#include "find/FindSearch.h"

#include "model/NodeTree.h"

namespace tavlo {

namespace {

constexpr int kNodesBetweenClockReads = 256;

}  // namespace

FindScan::FindScan(const TNodeTree& tree, const QString& findText, MatchMode mode, FindScope scope)
    : tree_(tree),
      matcher_(findText, mode),
      names_(scope != FindScope::LinkPath),
      paths_(scope != FindScope::NodeName) {
    for (int row = tree_.RootCount(); row-- > 0;) pending_.push_back(tree_.Root(row));
}

bool FindScan::Continue(Clock::time_point until) {
    while (!pending_.empty()) {
        for (int i = 0; i < kNodesBetweenClockReads && !pending_.empty(); ++i) {
            TNode* node = pending_.back();
            pending_.pop_back();
            Test(node);
            // Children go on last to first, so that the first child is popped next and its whole
            // subtree comes before its siblings.
            for (int row = node->ChildCount(); row-- > 0;) pending_.push_back(node->Child(row));
            ++visited_;
        }
        if (Clock::now() >= until) break;
    }
    return pending_.empty();
}

int FindScan::Percent() const {
    // Widened before multiplying, as 30 million visited nodes times 100 would overflow an int; an
    // empty tree counts as done.
    return tree_.Count() > 0 ? static_cast<int>(qint64(visited_) * 100 / tree_.Count()) : 100;
}

void FindScan::Test(TNode* node) {
    const int links = node->LinkCount();
    const bool nameMatches = names_ && matcher_.Matches(node->Utf8Text());
    if (links == 0) {
        if (nameMatches) rows_.Add(node, -1, {});
        return;
    }
    for (int i = 0; i < links; ++i) {
        const LinkFields link = node->LinkAt(i);
        if (nameMatches || (paths_ && matcher_.Matches(link.path))) rows_.Add(node, i, link.path);
    }
}

FindRows Search(const TNodeTree& tree, const QString& findText, MatchMode mode, FindScope scope) {
    FindScan scan(tree, findText, mode, scope);
    scan.Continue(FindScan::Clock::time_point::max());
    return scan.TakeRows();
}

}  // namespace tavlo
