#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/BlockSlabs.h"
#include "model/LinkRecord.h"
#include "model/NodeName.h"
#include "model/NodeRef.h"
#include "model/PackedLinks.h"

namespace tavlo {

class TNodeTree;

// One link's fields read in place, whichever form the node keeps its links in. The views
// stay valid until the node's links change.
struct LinkFields {
    QString kind;
    QAnyStringView path;
    QAnyStringView description;
    const NodeRef* linked;  // the node a "Hyperlink" record names; may be none
};

// Check marks of the selection trees; the main tree shows none.
enum NodeMark { kNoMark = -1, kChecked = 1, kUnchecked = 2, kPartlyChecked = 3 };

// One named node of a tree. Structure changes go through TNodeTree so that observers
// hear of them and cached positions stay right.
class TNode {
  public:
    TNode() = default;
    ~TNode();
    TNode(const TNode&) = delete;
    TNode& operator=(const TNode&) = delete;
    // A tree makes its nodes in its slabs (see TNodeTree); a node may outlive its tree
    // and be freed on any thread.
    static void* operator new(size_t size) { return BlockSlabs::AllocateSingle(size); }
    static void* operator new(size_t, void* place) { return place; }
    static void operator delete(void* node) { BlockSlabs::Free(node); }

    QString Text() const { return text_.ToString(); }
    // The name as stored, for work over many nodes.
    QUtf8StringView Utf8Text() const { return text_.View(); }
    void PrefetchText() const { text_.Prefetch(); }
    // The packed links' first bytes, where their count and entries begin.
    void PrefetchLinks() const { packed_.Prefetch(); }
    // Null for a root.
    TNode* Parent() const { return parent_ && parent_->parent_ ? parent_ : nullptr; }
    TNodeTree* Tree() const { return tree_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    TNode* Child(int row) const { return children_[static_cast<size_t>(row)].get(); }
    bool HasChildren() const { return !children_.empty(); }
    void PrefetchChildList() const {
        if (children_.empty()) return;
        __builtin_prefetch(children_.data());
        __builtin_prefetch(children_.data() + children_.size() - 1);
    }
    // Position among its siblings.
    int Row() const { return row_; }
    int Depth() const;

    // The links, for reading; may be absent, which behaves as an empty list. They change
    // through TNodeTree only. These calls unpack a packed list first.
    const LinkList* Links() const { return Unpacked().get(); }
    const LinkRecord* FirstLink() const { return Links() ? links_->First() : nullptr; }
    // Whether the node has a list, even an empty one; without unpacking.
    bool HasLinkList() const { return packed_ || links_; }

    // Reading without unpacking, for work over the whole tree.
    int LinkCount() const {
        if (packed_) return packedCount_ < kCountUnknown ? packedCount_ : packed_.Count();
        return links_ ? links_->Count() : 0;
    }
    LinkFields LinkAt(int index) const;
    // Only the path: no shared text is copied, so threads may read paths side by side.
    QAnyStringView LinkPathAt(int index) const;

    int StateIndex() const { return stateIndex_; }
    void SetStateIndex(int index) { stateIndex_ = static_cast<int8_t>(index); }

  private:
    friend class TNodeTree;
    friend class NodeRef;

    const LinkListPtr& Unpacked() const;
    // Through TNodeTree, which tells the observers.
    void SetLinks(LinkListPtr links);
    void SetPackedLinks(PackedLinks links);
    // Links equal to the source's in a list of the node's own, in the source's form: a
    // packed list packed anew (from the slabs when given), any other copied record by
    // record; none or an empty list gives the shared empty list.
    void CopyLinksOf(const TNode& source, BlockSlabs* slabs);
    // The list to change in place: unpacked, made when absent, and first copied while
    // another node shares it.
    LinkList& OwnLinks();
    // formerKeeper, when given, receives the list as it was, in place of a copy of it.
    void SetLinkPath(int index, QAnyStringView path, TNode* formerKeeper);
    // Remembers the node a "Hyperlink" record names; other records have no such place.
    void SetLinkedNode(int index, TNode* target);

    NodeName text_;
    TNode* parent_ = nullptr;  // the tree's hidden top node for roots
    TNodeTree* tree_ = nullptr;
    NodeAnchor* anchor_ = nullptr;  // made by the first weak reference to the node
    std::vector<std::unique_ptr<TNode>> children_;
    mutable LinkListPtr links_;
    mutable PackedLinks packed_;  // when set, links_ is empty
    int row_ = 0;
    int subtreeSize_ = 1;  // the node and every node below it, for absolute indices
    int8_t stateIndex_ = kNoMark;
    // The tree keeps running sums of the children's subtree sizes, as for a long list.
    mutable bool childSizesSummed_ : 1 = false;
    mutable bool childFactsKept_ : 1 = false;  // the tree keeps a table of its children
    // The packed list's length, kept here so that counting needs no look at the list.
    static constexpr uint16_t kCountUnknown = 0xFFFF;
    uint16_t packedCount_ = 0;
};

}  // namespace tavlo
