#pragma once

#include <QString>

#include "model/NodeRef.h"
#include "model/NodeTree.h"

namespace tavlo {

// The program's own clipboard of nodes: at most one subtree with the links of all its
// nodes, kept in memory across packages, and the node the last Copy copied.
class TNodeClipboard {
  public:
    TNodeClipboard() = default;
    TNodeClipboard(const TNodeClipboard&) = delete;
    TNodeClipboard& operator=(const TNodeClipboard&) = delete;

    // Keeps a copy of the node's subtree, links copied, labelled "Copy", and remembers
    // the node as the copied source.
    void CopyNode(const TNode* node);
    // Takes the node with its subtree and links out of its tree, labelled "Cut"; forgets
    // the copied source.
    void CutNode(TNode* node);
    // Inserts a copy of the clip, links copied, as the parent's first child (the first
    // root for none) and selects it; none when the clip is empty. The clip stays.
    TNode* PasteInto(TNodeTree& tree, TNode* parent);
    bool IsEmpty() const { return clip_ == nullptr; }
    // "Copy" or "Cut"; empty when the clip is empty.
    const QString& Label() const { return label_; }
    // The node the last Copy copied while it is still a node of the tree; none otherwise.
    TNode* CopiedSource(const TNodeTree& tree) const;

  private:
    void Forget();

    TNodeTree store_;
    TNode* clip_ = nullptr;  // a root of store_
    QString label_;
    NodeRef source_;
};

}  // namespace tavlo
