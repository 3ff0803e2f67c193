#pragma once

#include <memory>

namespace tavlo {

class TNode;

// A weak reference to a node: empty once the node is destroyed, so a hyperlink record
// never reaches a deleted node.
class NodeRef {
  public:
    NodeRef() = default;
    explicit NodeRef(TNode* node);
    TNode* Get() const;
    void Reset() { anchor_.reset(); }
    // Same node: still told apart after the node is gone, when Get() gives null for both.
    bool operator==(const NodeRef& other) const = default;

  private:
    std::shared_ptr<TNode*> anchor_;
};

}  // namespace tavlo
