#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/Node.h"
#include "model/PrefixSums.h"
#include "model/TreeObserver.h"

namespace tavlo {

// A forest of nodes: the main tree of the open package, or a working copy (undo
// journal, clipboard, wizard selection trees). Owns its nodes; what is selected is kept
// by whoever shows the tree (see TreeSelection).
//
// Absolute indices (pre-order positions) come from the sizes of the subtrees, which every
// change keeps current: a node's index counts its ancestors and the subtrees of the
// siblings before it and before each ancestor, and long sibling lists keep running sums
// of those sizes, so a lookup costs O(depth x log siblings) either way. NodeAt is also
// answered at once by an array of the nodes in pre-order while the structure stays
// unchanged; after a change that array is rebuilt only once the lookups have cost about
// as much as the rebuild, as a walk over every position does.
class TNodeTree {
  public:
    TNodeTree();
    ~TNodeTree();
    TNodeTree(const TNodeTree&) = delete;
    TNodeTree& operator=(const TNodeTree&) = delete;

    int RootCount() const { return top_.ChildCount(); }
    TNode* Root(int row) const { return top_.Child(row); }
    TNode* FirstRoot() const { return top_.HasChildren() ? top_.Child(0) : nullptr; }
    TNode* LastRoot() const { return top_.HasChildren() ? top_.Child(RootCount() - 1) : nullptr; }
    int ChildCount(const TNode* parent) const { return SiblingsOf(parent).ChildCount(); }
    TNode* Child(const TNode* parent, int row) const { return SiblingsOf(parent).Child(row); }
    // Starts bringing a short list of children into the cache, for a lookup about to scan it.
    void PrefetchChildList(const TNode* parent) const { SiblingsOf(parent).PrefetchChildList(); }
    bool IsEmpty() const { return !top_.HasChildren(); }
    // Whether the child at row of the parent's list (none: the roots) has children. A
    // long list answers from a table of its own, without reading the child: a view
    // laying out 150,000 roots asks this of each, and they are nowhere in the cache.
    bool ChildHasChildren(const TNode* parent, int row) const;
    // The first character of that child's name case-folded when it is ASCII, 0 when it
    // is not or the name is empty; from the same table, so that a search for a free name
    // reads only the names that may clash.
    char16_t ChildNameStart(const TNode* parent, int row) const;
    // Changes with every change of the tree's structure, so that a position remembered
    // with it can be told still right.
    uint64_t StructureVersion() const { return structureVersion_; }
    int Count() const { return count_; }

    // Pre-order position; -1 for a node of another tree or none.
    int AbsoluteIndex(const TNode* node) const;
    // The node at a pre-order position; none for -1 or an index not below Count().
    TNode* NodeAt(int index) const;
    // The node and every node below it; 0 for a node of another tree or none.
    int SubtreeSize(const TNode* node) const;
    // The row of parent's list (none: the roots) whose subtree starts offset positions
    // after the list's first node: ChildCount for the end of the list, -1 for an offset
    // inside a subtree or past the end.
    int RowStartingAt(const TNode* parent, int offset) const;

    // Adds a node with the text under parent (none: a root) at row (-1: last).
    TNode* Insert(TNode* parent, int row, QAnyStringView text);
    // Puts a detached subtree under parent at row (-1: last).
    TNode* Adopt(TNode* parent, int row, std::unique_ptr<TNode> node);
    // A detached copy of the node, of this tree or another, with its whole subtree, for
    // Adopt: names, marks, and links as CopyLinks gives them. Made in this tree's slabs,
    // where it is to go, without a notification.
    std::unique_ptr<TNode> CopyOf(const TNode& source);
    // Detaches a node with its subtree from the tree.
    std::unique_ptr<TNode> Take(TNode* node);
    void Remove(TNode* node) { Take(node); }
    // Moves a node under another parent (none: roots) at row (-1: last) of the list it
    // will stand in. False when the target lies inside the node's own subtree.
    bool Move(TNode* node, TNode* parent, int row);
    void Clear();

    // Renames the node, which then moves to its place among its siblings.
    void SetText(TNode* node, QAnyStringView text);
    // Call after changing a node's mark, or when what it shows may follow from its
    // children (the recycle bin), so that views redraw it.
    void NotifyChanged(TNode* node);
    // Moves the node to its place among its siblings, which are in order but for it (see
    // OrderedRow), with one move notification, or none when it is in place. For a change
    // of a node's first link made outside the calls above.
    void PlaceInOrder(TNode* node);

    // A node's links change only through the calls below, which tell the observers. A
    // list that another node shares is copied before it changes, so no other node sees
    // the change.

    // Gives the node the list, or none (a category).
    void SetLinks(TNode* node, LinkList links);
    void DropLinks(TNode* node);
    // Links as a package stores them; they stay packed until one of them changes.
    void SetPackedLinks(TNode* node, PackedLinks links);
    // Gives the node links equal to the source node's (of this tree or another) in a list
    // of its own, also from none; a packed list stays packed.
    void CopyLinks(TNode* node, const TNode& source);
    // The node reads the source node's very list, without a copy of its own: for the
    // export and import wizard's trees, which show the lists of the tree they pick from.
    void ShareLinks(TNode* node, const TNode& source);
    // The record at index, which for InsertLink may be -1 or the count: after the last.
    void InsertLink(TNode* node, int index, LinkRecord record);
    void RemoveLink(TNode* node, int index);
    void ReplaceLink(TNode* node, int index, LinkRecord record);
    // Replaces the path of the link at index, packed or not. A first link's new path
    // that changes the node's group or extension moves the node to its place among its
    // siblings. formerKeeper, when given, is a node of another tree without links that
    // receives the node's list as it was: a snapshot taken with the change, which spares
    // copying the list before it.
    void SetLinkPath(TNode* node, int index, QAnyStringView path, TNode* formerKeeper = nullptr);
    // The two nodes, of this tree or another, swap their lists (nothing is copied); an
    // absent list is swapped as absent. The node of this tree keeps its row.
    void ExchangeLinks(TNode* node, TNode* other);
    // Remembers the node a "Hyperlink" record names, found by its path. What the node
    // shows stays the same, so no observer hears of it.
    void SetLinkedNode(TNode* node, int index, TNode* target);

    // Restores the sibling order of one list (none: the roots) or of every list, for
    // loading; edits keep the order node by node.
    void SortChildren(TNode* parent);
    void SortAll();

    // Bulk building without per-node notifications: observers see one reset.
    void BeginReset();
    void EndReset();

    void AddObserver(TreeObserver* observer);
    void RemoveObserver(TreeObserver* observer);

  private:
    TNode& SiblingsOf(const TNode* parent) const;
    void Attach(TNode& parent, int row, std::unique_ptr<TNode> node);
    std::unique_ptr<TNode> Detach(TNode* node);
    // Moves the child at row from to row to of the same list.
    void Reorder(TNode& parent, int from, int to);
    void Renumber(TNode& parent, int fromRow, int endRow);
    void AddToSubtreeSizes(TNode& from, int delta);  // the node and its ancestors
    void StopKeepingSizes();
    // Counts the subtree sizes of nodes listed in pre-order, each after its parent; a
    // parent outside the list gets its share added.
    static void CountSubtreeSizes(const std::vector<TNode*>& preorder);
    // The running sums of a list's subtree sizes: those kept, or new ones for a long list;
    // none for a short list, which is summed child by child.
    PrefixSums* KeptSizeSums(const TNode& parent) const;
    PrefixSums* SizeSums(const TNode& parent) const;
    void ForgetSizeSums(const TNode& parent) const;
    void ForgetAllSizeSums();
    // Which children of a long list have children and how their names start, one byte
    // each: kept through every change once asked for, forgotten when the list is sorted
    // or leaves the tree.
    const std::vector<uint8_t>& ChildFacts(const TNode& list) const;
    std::vector<uint8_t>* KeptChildFacts(const TNode& parent) const;
    void ForgetChildFacts(const TNode& parent) const;
    void ForgetAllChildFacts();
    // The parent's own list just went from empty to filled, or back.
    void NoteListFilled(const TNode& parent, bool filled);
    int SizeBefore(const TNode& parent, int row) const;
    PrefixSums::Hit RowHolding(const TNode& parent, int offset) const;
    void Changed();
    void ChangedEverywhere();
    bool PreOrderAnswers() const;
    void EnsureIndex() const;
    bool Notifying() const { return resetDepth_ == 0 && !observers_.empty(); }
    void SortLists();  // the roots and the children of every node, without notifying
    bool SortList(TNode& parent, const std::function<void()>& beforeChange = {});
    template <typename F>
    void Notify(F&& f) {
        if (Notifying())
            for (TreeObserver* o : observers_) f(*o);
    }

    // A loaded package's nodes, side by side in memory that can use huge pages: a
    // million allocations of their own would make building and freeing the tree slow.
    BlockSlabs nodeSlabs_;
    mutable TNode top_;  // hidden parent of the roots
    int count_ = 0;
    int resetDepth_ = 0;
    std::vector<TreeObserver*> observers_;
    mutable std::vector<TNode*> preorder_;
    mutable bool indexValid_ = true;
    mutable bool sizesKept_ = true;  // the nodes' subtree sizes are current
    mutable int lookupsBeforeRebuild_ = 0;
    mutable std::unordered_map<const TNode*, PrefixSums> sizeSums_;
    mutable std::unordered_map<const TNode*, std::vector<uint8_t>> childFacts_;
    uint64_t structureVersion_ = 0;
};

}  // namespace tavlo
