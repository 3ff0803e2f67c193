#include "find/FindSearch.h"

#include <utility>
#include <vector>

#include "model/NodeTree.h"
#include "model/TreeUtilities.h"

namespace tavlo {

namespace {

constexpr int kNodesBetweenReports = 1 << 16;

class Searcher {
  public:
    Searcher(const TNodeTree& tree, const QString& findText, MatchMode mode, FindScope scope,
             const SearchProgress& progress)
        : tree_(tree),
          matcher_(findText, mode),
          names_(scope != FindScope::LinkPath),
          paths_(scope != FindScope::NodeName),
          progress_(progress) {}

    FindRows Run() {
        // Pre-order with a stack of the nodes still to visit, the next on top: no
        // recursion, however deep the tree.
        std::vector<TNode*> pending;
        for (int row = tree_.RootCount(); row-- > 0;) pending.push_back(tree_.Root(row));
        while (!pending.empty()) {
            TNode* node = pending.back();
            pending.pop_back();
            Test(node);
            for (int row = node->ChildCount(); row-- > 0;) pending.push_back(node->Child(row));
            if (progress_ && ++visited_ % kNodesBetweenReports == 0)
                progress_(static_cast<int>(qint64(visited_) * 100 / tree_.Count()));
        }
        return std::move(rows_);
    }

  private:
    void Test(TNode* node) {
        const int links = node->LinkCount();
        const bool nameMatches = names_ && matcher_.Matches(node->Utf8Text());
        if (links == 0) {
            if (nameMatches) Add(node, -1, {});
            return;
        }
        for (int i = 0; i < links; ++i) {
            const LinkFields link = node->LinkAt(i);
            if (nameMatches || (paths_ && matcher_.Matches(link.path)))
                Add(node, i, link.path.toString());
        }
    }

    void Add(TNode* node, int link, QString path) {
        rows_.push_back({NodeRef(node), link, node->Text(), NodePath(node), std::move(path)});
    }

    const TNodeTree& tree_;
    CaseBlindMatcher matcher_;
    bool names_;
    bool paths_;
    const SearchProgress& progress_;
    int visited_ = 0;
    FindRows rows_;
};

}  // namespace

FindRows Search(const TNodeTree& tree, const QString& findText, MatchMode mode, FindScope scope,
                const SearchProgress& progress) {
    return Searcher(tree, findText, mode, scope, progress).Run();
}

}  // namespace tavlo
