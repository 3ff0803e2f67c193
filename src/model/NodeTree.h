#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "model/Node.h"
#include "model/TreeObserver.h"

namespace tavlo {

// A forest of nodes: the main tree of the open package, or a working copy (undo
// journal, clipboard, wizard selection trees). Owns its nodes. Absolute indices
// (pre-order positions) are cached and rebuilt after a structural change.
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
    int Count() const { return count_; }

    // Pre-order position; -1 for a node of another tree or none.
    int AbsoluteIndex(const TNode* node) const;
    // The node at a pre-order position; none for -1 or an index not below Count().
    TNode* NodeAt(int index) const;

    // Adds a node with the text under parent (none: a root) at row (-1: last).
    TNode* Insert(TNode* parent, int row, QAnyStringView text);
    // Puts a detached subtree under parent at row (-1: last).
    TNode* Adopt(TNode* parent, int row, std::unique_ptr<TNode> node);
    // Detaches a node with its subtree from the tree.
    std::unique_ptr<TNode> Take(TNode* node);
    void Remove(TNode* node) { Take(node); }
    // Moves a node under another parent (none: roots) at row (-1: last) of the list it
    // will stand in. False when the target lies inside the node's own subtree.
    bool Move(TNode* node, TNode* parent, int row);
    void Clear();

    void SetText(TNode* node, QAnyStringView text);
    // Call after changing a node's mark, or when what it shows may follow from its
    // children (the recycle bin), so that views redraw it.
    void NotifyChanged(TNode* node);

    // A node's links change only through the calls below, which tell the observers. A
    // list that another node shares is copied before it changes, so no other node sees
    // the change.

    // Gives the node the list, or none (a category).
    void SetLinks(TNode* node, LinkList links);
    void DropLinks(TNode* node);
    // Links as a package stores them; they stay packed until one of them changes.
    void SetPackedLinks(TNode* node, PackedLinks links);
    // The node reads the source node's very list, without a copy of its own: for the
    // export and import wizard's trees, which show the lists of the tree they pick from.
    void ShareLinks(TNode* node, const TNode& source);
    // The record at index, which for InsertLink may be -1 or the count: after the last.
    void InsertLink(TNode* node, int index, LinkRecord record);
    void RemoveLink(TNode* node, int index);
    void ReplaceLink(TNode* node, int index, LinkRecord record);
    // Replaces the path of the link at index, packed or not.
    void SetLinkPath(TNode* node, int index, const QString& path);
    // Remembers the node a "Hyperlink" record names, found by its path. What the node
    // shows stays the same, so no observer hears of it.
    void SetLinkedNode(TNode* node, int index, TNode* target);

    // Restores the sibling order of one list (none: the roots) or of every list.
    void SortChildren(TNode* parent);
    void SortAll();

    TNode* Selected() const { return selected_; }
    void Select(TNode* node);

    // Bulk building without per-node notifications: observers see one reset.
    void BeginReset();
    void EndReset();

    void AddObserver(TreeObserver* observer);
    void RemoveObserver(TreeObserver* observer);

  private:
    TNode& SiblingsOf(const TNode* parent) const;
    void Attach(TNode& parent, int row, std::unique_ptr<TNode> node);
    std::unique_ptr<TNode> Detach(TNode* node);
    void Renumber(TNode& parent, int fromRow);
    void Changed() { indexValid_ = false; }
    void EnsureIndex() const;
    bool Notifying() const { return resetDepth_ == 0 && !observers_.empty(); }
    void SortLists();  // the roots and the children of every node, without notifying
    bool SortList(TNode& parent, const std::function<void()>& beforeChange = {});
    template <typename F>
    void Notify(F&& f) {
        if (Notifying())
            for (TreeObserver* o : observers_) f(*o);
    }

    mutable TNode top_;  // hidden parent of the roots
    int count_ = 0;
    TNode* selected_ = nullptr;
    int resetDepth_ = 0;
    std::vector<TreeObserver*> observers_;
    mutable std::vector<TNode*> preorder_;
    mutable bool indexValid_ = true;
};

}  // namespace tavlo
