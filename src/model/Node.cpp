#include "model/Node.h"

namespace tavlo {

TNode::~TNode() {
    if (anchor_) *anchor_ = nullptr;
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

LinkList& TNode::EnsureLinks() {
    if (!links_) links_ = std::make_shared<LinkList>();
    return *links_;
}

const std::shared_ptr<TNode*>& TNode::Anchor() {
    if (!anchor_) anchor_ = std::make_shared<TNode*>(this);
    return anchor_;
}

NodeRef::NodeRef(TNode* node) {
    if (node) anchor_ = node->Anchor();
}

TNode* NodeRef::Get() const {
    return anchor_ ? *anchor_ : nullptr;
}

}  // namespace tavlo
