#pragma once

#include <atomic>
#include <utility>

namespace tavlo {

class TNode;

// Where the weak references to one node meet. The node holds one count and clears the
// pointer when it is destroyed; the anchor itself lives on until its last reference goes.
struct NodeAnchor {
    std::atomic<int> refs{1};
    TNode* node;
};

// A weak reference to a node: empty once the node is destroyed, so a hyperlink record
// never reaches a deleted node.
class NodeRef {
  public:
    NodeRef() = default;
    explicit NodeRef(TNode* node);
    NodeRef(const NodeRef& other) : anchor_(other.anchor_) { Hold(); }
    NodeRef(NodeRef&& other) noexcept : anchor_(other.anchor_) { other.anchor_ = nullptr; }
    NodeRef& operator=(NodeRef other) noexcept {
        std::swap(anchor_, other.anchor_);
        return *this;
    }
    ~NodeRef() { Release(anchor_); }

    TNode* Get() const { return anchor_ ? anchor_->node : nullptr; }
    void Reset() {
        Release(anchor_);
        anchor_ = nullptr;
    }
    // Same node: still told apart after the node is gone, when Get() gives null for both.
    bool operator==(const NodeRef& other) const { return anchor_ == other.anchor_; }

    static void Release(NodeAnchor* anchor) {
        if (anchor && anchor->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete anchor;
    }

  private:
    void Hold() {
        if (anchor_) anchor_->refs.fetch_add(1, std::memory_order_relaxed);
    }

    NodeAnchor* anchor_ = nullptr;
};

}  // namespace tavlo
