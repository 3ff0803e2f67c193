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

  private:
    std::shared_ptr<TNode*> anchor_;
};

}  // namespace tavlo
