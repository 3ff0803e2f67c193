#include "model/Node.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace tavlo {

namespace {

// The anchors of the nodes that weak references were made to. Few nodes have one: kept
// beside the nodes, they cost nothing to the million that have none.
struct AnchorTable {
    std::mutex mutex;
    std::unordered_map<const TNode*, std::shared_ptr<TNode*>> anchors;
};

// Never destroyed: nodes of static trees may outlive any static table.
AnchorTable& Anchors() {
    static AnchorTable* const table = new AnchorTable;
    return *table;
}

}  // namespace

TNode::~TNode() {
    if (anchored_) {
        AnchorTable& table = Anchors();
        const std::lock_guard lock(table.mutex);
        const auto found = table.anchors.find(this);
        *found->second = nullptr;
        table.anchors.erase(found);
    }
    // Deep trees: release children one level at a time instead of by deep recursion.
    std::vector<std::unique_ptr<TNode>> pending = std::move(children_);
    while (!pending.empty()) {
        std::unique_ptr<TNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto& child : node->children_) pending.push_back(std::move(child));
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
    packedCount_ = static_cast<uint16_t>(std::min<int>(packed_.Count(), kCountUnknown));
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
    const LinkRecord* record = links_->At(index);
    return {record->FileDepositary, record->FPlaceName, record->FileDescription,
            &record->LinkedNode};
}

void TNode::SetLinkPath(int index, const QString& path) {
    if (packed_)
        packed_.SetPath(index, path);
    else
        OwnLinks().At(index)->FPlaceName = path;
}

void TNode::SetLinkedNode(int index, TNode* target) {
    if (packed_) {
        if (NodeRef* linked = packed_.Linked(index)) *linked = NodeRef(target);
    } else {
        OwnLinks().At(index)->LinkedNode = NodeRef(target);
    }
}

std::shared_ptr<TNode*> TNode::Anchor() {
    AnchorTable& table = Anchors();
    const std::lock_guard lock(table.mutex);
    std::shared_ptr<TNode*>& anchor = table.anchors[this];
    if (!anchored_) anchor = std::make_shared<TNode*>(this);
    anchored_ = true;
    return anchor;
}

NodeRef::NodeRef(TNode* node) {
    if (node) anchor_ = node->Anchor();
}

TNode* NodeRef::Get() const {
    return anchor_ ? *anchor_ : nullptr;
}

}  // namespace tavlo
