#include "model/SubtreeCopies.h"

#include <memory>
#include <utility>
#include <vector>

#include "common/PersonInterface.h"
#include "common/TQvProgressBar.h"
#include "model/CheckMarks.h"
#include "model/ForEachBelow.h"

namespace tavlo {

namespace {

// Adds a copy of one node (text and mark) without links.
TNode* CopyNode(const TNode& source, TNodeTree& target, TNode* parent, int row) {
    TNode* copy = target.Insert(parent, row, source.Utf8Text());
    copy->SetStateIndex(source.StateIndex());
    return copy;
}

// A copy of the node that shares its list.
TNode* CopyNodeSharingLinks(const TNode& source, TNodeTree& target, TNode* parent, int row) {
    TNode* copy = CopyNode(source, target, parent, row);
    target.ShareLinks(copy, source);
    return copy;
}

// Observers see one reset instead of a change per node, whichever way the scope is left.
class ResetScope {
  public:
    explicit ResetScope(TNodeTree& tree) : tree_(tree) { tree_.BeginReset(); }
    ~ResetScope() { tree_.EndReset(); }
    ResetScope(const ResetScope&) = delete;
    ResetScope& operator=(const ResetScope&) = delete;

  private:
    TNodeTree& tree_;
};

}  // namespace

TNode* CopySubtree(const TNode* source, TNode* targetParent, bool copyLinks, CopyPosition position,
                   TNodeTree& target) {
    return CopySubtreeAt(source, targetParent, position == CopyPosition::First ? 0 : -1, copyLinks,
                         target);
}

TNode* CopySubtreeAt(const TNode* source, TNode* targetParent, int row, bool copyLinks,
                     TNodeTree& target) {
    if (!source) return nullptr;
    // Built apart and put in place at once: the target's observers hear of one insertion,
    // and a copy placed inside its own source is never copied again.
    std::unique_ptr<TNode> built;
    if (copyLinks) {
        built = target.CopyOf(*source);
    } else {
        TNodeTree scratch;
        TNode* top = CopyNodeSharingLinks(*source, scratch, nullptr, -1);
        std::vector<std::pair<const TNode*, TNode*>> pending{{source, top}};
        while (!pending.empty()) {
            const auto [from, to] = pending.back();
            pending.pop_back();
            for (int row = 0; row < from->ChildCount(); ++row) {
                const TNode& child = *from->Child(row);
                pending.emplace_back(&child, CopyNodeSharingLinks(child, scratch, to, -1));
            }
        }
        built = scratch.Take(top);
    }
    return target.Adopt(targetParent, row, std::move(built));
}

void CopyLinkList(const TNode* from, TNode* to) {
    to->Tree()->CopyLinks(to, *from);
}

TNode* CopyMarked(TNode* sourceRoot, TNode* targetParent, TNodeTree& target) {
    if (!sourceRoot) return nullptr;
    // copyAt[d]: the copy of the node at depth d (0 = source root) on the current path,
    // or none while that node is not copied.
    std::vector<TNode*> copyAt;
    TNode* rootCopy = nullptr;
    const auto place = [&](TNode* node, int depth) {
        if (depth == 0) {
            rootCopy = CopyNodeSharingLinks(*node, target, targetParent, targetParent ? 0 : -1);
            return rootCopy;
        }
        // Under the copy of the nearest copied ancestor; the target parent stands in for an
        // uncopied source root.
        TNode* under = targetParent;
        for (int d = depth - 1; d >= 0; --d)
            if (copyAt[static_cast<size_t>(d)]) {
                under = copyAt[static_cast<size_t>(d)];
                break;
            }
        return CopyNodeSharingLinks(*node, target, under, -1);
    };

    std::vector<std::pair<TNode*, int>> pending{{sourceRoot, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        copyAt.resize(static_cast<size_t>(depth));
        copyAt.push_back(nullptr);
        if (IsTaken(node)) {
            // A parent visited before its child and not copied was not taken: it joins now,
            // checked, after the copies of its taken elder siblings.
            if (depth > 0 && !copyAt[static_cast<size_t>(depth - 1)]) {
                SetMark(node->Parent(), kChecked);
                copyAt[static_cast<size_t>(depth - 1)] = place(node->Parent(), depth - 1);
            }
            copyAt.back() = place(node, depth);
        }
        for (int row = node->ChildCount() - 1; row >= 0; --row)
            pending.emplace_back(node->Child(row), depth + 1);
    }
    return rootCopy;
}

void CopyTreeWithMarks(const TNodeTree& source, TNodeTree& target, int mark,
                       TQvProgressBar& progress) {
    progress.SetPosition(0);
    {
        BusyCursor busy(progress.Owner());
        ResetScope reset(target);
        target.Clear();
        const int total = source.Count();
        // The nodes from a root down to the last one copied, with their copies: in
        // pre-order, a node's parent is always among them.
        std::vector<std::pair<const TNode*, TNode*>> path;
        for (int i = 0; i < total; ++i) {
            const TNode& node = *source.NodeAt(i);
            while (!path.empty() && path.back().first != node.Parent()) path.pop_back();
            TNode* copy =
                CopyNodeSharingLinks(node, target, path.empty() ? nullptr : path.back().second, -1);
            copy->SetStateIndex(mark);
            path.emplace_back(&node, copy);
            progress.SetPosition(i, total);
        }
    }
    progress.SetPosition(0);
}

// ---- Releasing -----------------------------------------------------------------------

void ReleaseLinks(TNode* node) {
    // The list may still be held by an undo entry, the clipboard or a wizard tree: dropping
    // this node's hold never takes records from under them.
    node->Tree()->DropLinks(node);
}

void ReleaseSubtreeLinks(TNode* node) {
    ForEachBelow(node, [](TNode* below) { ReleaseLinks(below); });
}

void DeleteChildren(TNode* node) {
    // Each removed node lets go of its list. The last child first, so no row is renumbered.
    for (int row = node->ChildCount() - 1; row >= 0; --row) node->Tree()->Remove(node->Child(row));
}

}  // namespace tavlo
