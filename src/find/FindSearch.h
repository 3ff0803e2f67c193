#pragma once

#include <QString>
#include <chrono>
#include <span>
#include <vector>

#include "find/CaseBlindMatcher.h"
#include "find/FindRows.h"

namespace tavlo {

class TNodeTree;

// What a search compares with the find text. The first two are the find dialog's
// choices, by their place in its list.
enum class FindScope {
    LinkPath = 0,  // each link's path
    NodeName = 1,  // the node's name, for each of its links
    NameOrLinkPath = 2,
};

class TNode;

// A stretch of a tree in tree order: a node with every node below it, or the node alone.
struct ScanPiece {
    TNode* node;
    bool withSubtree;
};

// A search that goes on where it stopped, so that a window can run it in slices between
// its events. Visits every node in tree order (absolute index): a node with links gives
// one row for each link whose key matches; a node without links one row when the scope
// takes names and its name matches. The tree must not change until the scan is finished
// or dropped.
class FindScan {
  public:
    using Clock = std::chrono::steady_clock;

    FindScan(const TNodeTree& tree, const QString& findText, MatchMode mode, FindScope scope);
    // A scan of the pieces only, one after the other.
    FindScan(const TNodeTree& tree, const QString& findText, MatchMode mode, FindScope scope,
             std::span<const ScanPiece> pieces);

    // Visits nodes until every node is visited, true then, or until the time is past
    // (looked at every few hundred nodes, so at least those are visited).
    bool Continue(Clock::time_point until);
    // The share of the nodes visited, 0 to 100.
    int Percent() const;
    // The rows found, in tree order; the scan has none left.
    FindRows TakeRows() { return std::move(rows_); }

  private:
    void Test(TNode* node);

    const TNodeTree& tree_;
    CaseBlindMatcher matcher_;
    bool names_;
    bool paths_;
    // What is still to visit, the next on top: no recursion, however deep the tree.
    std::vector<ScanPiece> pending_;
    int visited_ = 0;
    FindRows rows_;
};

// The whole search at once; a large tree is shared out among the processor's cores.
FindRows Search(const TNodeTree& tree, const QString& findText, MatchMode mode, FindScope scope);
// The same on this many threads (the calling one among them); the rows are the same for
// any number.
FindRows SearchOnThreads(const TNodeTree& tree, const QString& findText, MatchMode mode,
                         FindScope scope, int threads);

}  // namespace tavlo
