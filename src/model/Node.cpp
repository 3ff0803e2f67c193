/*
 * Holds a node's links in one of two forms, packed or as a LinkList, and moves between them. Reads
 * by index work on either form in place, while changes to a LinkList go through OwnLinks, which
 * first separates it from other owners. Setting one form clears the other. The rest handles
 * teardown and the anchor through which weak references reach the node.
 */
#include "model/Node.h"

#include <algorithm>

namespace tavlo {

TNode::~TNode() {
    if (anchor_) {
        // NodeRefs may outlive the node and still hold the anchor, so its pointer is cleared
        // before the node lets go of it.
        anchor_->node = nullptr;
        NodeRef::Release(anchor_);
    }
    // Deep trees: release children one level at a time instead of by deep recursion.
    std::vector<std::unique_ptr<TNode>> pending = std::move(children_);
    while (!pending.empty()) {
        std::unique_ptr<TNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto& child : node->children_) pending.push_back(std::move(child));
        // With its children moved to pending, the node's own destructor finds none when it is
        // freed at the end of this pass, so the call depth stays constant.
        node->children_.clear();
    }
}

int TNode::Depth() const {
    int depth = 0;
    for (const TNode* node = Parent(); node; node = node->Parent()) ++depth;
    return depth;
}

void TNode::SetLinks(LinkListPtr links) {
    packed_ = PackedLinks();
    links_ = std::move(links);
}

void TNode::SetPackedLinks(PackedLinks links) {
    links_.reset();
    packed_ = std::move(links);
    // The cached count is capped at 0xFFFF: for 70000 links it holds 65535, and LinkCount then
    // asks the list itself.
    packedCount_ = static_cast<uint16_t>(std::min<int>(packed_.Count(), kCountUnknown));
}

void TNode::CopyLinksOf(const TNode& source, BlockSlabs* slabs) {
    if (source.packed_) {
        SetPackedLinks(source.packed_.Copy(slabs));
        return;
    }
    if (!source.links_ || source.links_->IsEmpty()) {
        SetLinks(SharedEmptyList());
        return;
    }
    SetLinks(std::make_shared<LinkList>(CopyOfRecords(*source.links_)));
}

const LinkListPtr& TNode::Unpacked() const {
    if (packed_) links_ = packed_.Unpack();
    return links_;
}

LinkList& TNode::OwnLinks() {
    if (!Unpacked())
        links_ = std::make_shared<LinkList>();
    else if (links_.use_count() > 1)
        links_ = std::make_shared<LinkList>(*links_);
    return *links_;
}

LinkFields TNode::LinkAt(int index) const {
    if (packed_)
        return {packed_.Kind(index), packed_.Path(index), packed_.Description(index),
                packed_.Linked(index)};
    // Needs a list and an index within it; neither is checked here.
    const LinkRecord* record = links_->At(index);
    return {record->FileDepositary, record->FPlaceName, record->FileDescription,
            &record->LinkedNode};
}

QAnyStringView TNode::LinkPathAt(int index) const {
    if (packed_) return packed_.Path(index);
    return links_->At(index)->FPlaceName;
}

void TNode::SetLinkPath(int index, QAnyStringView path, TNode* formerKeeper) {
    if (packed_ && formerKeeper) {
        // The changed copy is built first, because the next line moves the old list away to the
        // keeper.
        PackedLinks changed = packed_.WithPath(index, path);
        formerKeeper->SetPackedLinks(std::move(packed_));
        SetPackedLinks(std::move(changed));
    } else if (packed_) {
        packed_.SetPath(index, path);
    } else {
        // The keeper shares the list, which OwnLinks then copies for this node alone.
        if (formerKeeper && links_) formerKeeper->SetLinks(links_);
        OwnLinks().At(index)->FPlaceName = path.toString();
    }
}

void TNode::SetLinkedNode(int index, TNode* target) {
    if (packed_) {
        if (NodeRef* linked = packed_.Linked(index)) *linked = NodeRef(target);
    } else {
        OwnLinks().At(index)->LinkedNode = NodeRef(target);
    }
}

NodeRef::NodeRef(TNode* node) {
    if (!node) return;
    // The first reference makes the anchor; later ones to the same node share it.
    if (!node->anchor_) node->anchor_ = new NodeAnchor{.node = node};
    anchor_ = node->anchor_;
    Hold();
}

}  // namespace tavlo
