#include "find/FindSearch.h"

#include <QThread>
#include <algorithm>
#include <thread>

#include "common/ThreadIfAny.h"
#include "model/NodeTree.h"

namespace tavlo {

namespace {

constexpr int kNodesBetweenClockReads = 256;
// A smaller tree is searched before a second thread would have started.
constexpr int kNodesPerThread = 50000;
constexpr int kMostThreads = 8;
// Each thread's share is cut into about this many pieces, so that shares come out even
// however the nodes hang together.
constexpr int kPiecesPerThread = 16;

// The tree in tree order as pieces of at most `most` nodes: a larger subtree becomes its
// top node alone, followed by its children's pieces.
std::vector<ScanPiece> CutIntoPieces(const TNodeTree& tree, int most) {
    std::vector<ScanPiece> pieces;
    std::vector<TNode*> pending;
    for (int row = tree.RootCount(); row-- > 0;) pending.push_back(tree.Root(row));
    while (!pending.empty()) {
        TNode* node = pending.back();
        pending.pop_back();
        const bool whole = tree.SubtreeSize(node) <= most;
        pieces.push_back({node, whole});
        if (!whole)
            for (int row = node->ChildCount(); row-- > 0;) pending.push_back(node->Child(row));
    }
    return pieces;
}

// Where each thread's run of pieces ends, the nodes shared out about evenly.
std::vector<size_t> ShareEnds(const TNodeTree& tree, const std::vector<ScanPiece>& pieces,
                              int threads) {
    std::vector<size_t> ends;
    qint64 sum = 0;
    size_t piece = 0;
    for (int share = 1; share < threads; ++share) {
        const qint64 goal = qint64(tree.Count()) * share / threads;
        for (; piece < pieces.size() && sum < goal; ++piece)
            sum += pieces[piece].withSubtree ? tree.SubtreeSize(pieces[piece].node) : 1;
        ends.push_back(piece);
    }
    ends.push_back(pieces.size());
    return ends;
}

}  // namespace

FindScan::FindScan(const TNodeTree& tree, const QString& findText, MatchMode mode, FindScope scope)
    : FindScan(tree, findText, mode, scope, {}) {
    for (int row = tree_.RootCount(); row-- > 0;) pending_.push_back({tree_.Root(row), true});
}

FindScan::FindScan(const TNodeTree& tree, const QString& findText, MatchMode mode, FindScope scope,
                   std::span<const ScanPiece> pieces)
    : tree_(tree),
      matcher_(findText, mode),
      names_(scope != FindScope::LinkPath),
      paths_(scope != FindScope::NodeName),
      pending_(pieces.rbegin(), pieces.rend()) {}

bool FindScan::Continue(Clock::time_point until) {
    while (!pending_.empty()) {
        for (int i = 0; i < kNodesBetweenClockReads && !pending_.empty(); ++i) {
            const ScanPiece piece = pending_.back();
            pending_.pop_back();
            // The next node's texts start on their way while this one is tested; the
            // nodes themselves were asked for when they were put on the stack.
            if (!pending_.empty()) {
                pending_.back().node->PrefetchText();
                pending_.back().node->PrefetchLinks();
            }
            Test(piece.node);
            if (piece.withSubtree)
                for (int row = piece.node->ChildCount(); row-- > 0;) {
                    TNode* child = piece.node->Child(row);
                    __builtin_prefetch(child);
                    pending_.push_back({child, true});
                }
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
        const QAnyStringView path = node->LinkPathAt(i);
        if (nameMatches || (paths_ && matcher_.Matches(path))) rows_.Add(node, i, path);
    }
}

FindRows Search(const TNodeTree& tree, const QString& findText, MatchMode mode, FindScope scope) {
    // The cores this process may run on, not all the machine's.
    const int cores = QThread::idealThreadCount();
    const int threads =
        std::clamp(std::min(cores, tree.Count() / kNodesPerThread), 1, kMostThreads);
    return SearchOnThreads(tree, findText, mode, scope, threads);
}

FindRows SearchOnThreads(const TNodeTree& tree, const QString& findText, MatchMode mode,
                         FindScope scope, int threads) {
    if (threads <= 1) {
        FindScan scan(tree, findText, mode, scope);
        scan.Continue(FindScan::Clock::time_point::max());
        return scan.TakeRows();
    }
    // Subtree sizes may be counted on demand: all of that happens here, before any thread
    // reads the tree.
    const std::vector<ScanPiece> pieces =
        CutIntoPieces(tree, std::max(1, tree.Count() / (threads * kPiecesPerThread)));
    const std::vector<size_t> ends = ShareEnds(tree, pieces, threads);
    std::vector<FindRows> found(ends.size());
    const auto scanShare = [&](size_t share) {
        const size_t begin = share == 0 ? 0 : ends[share - 1];
        FindScan scan(tree, findText, mode, scope,
                      std::span<const ScanPiece>(pieces).subspan(begin, ends[share] - begin));
        scan.Continue(FindScan::Clock::time_point::max());
        found[share] = scan.TakeRows();
    };
    std::vector<std::thread> others;
    for (size_t share = 1; share < ends.size(); ++share)
        others.push_back(ThreadIfAny([&scanShare, share] { scanShare(share); }));
    scanShare(0);
    // A share that got no thread is scanned here.
    for (size_t share = 1; share < ends.size(); ++share)
        if (others[share - 1].joinable())
            others[share - 1].join();
        else
            scanShare(share);
    FindRows rows = std::move(found[0]);
    for (size_t share = 1; share < found.size(); ++share) rows.Append(std::move(found[share]));
    return rows;
}

}  // namespace tavlo
