/*
 * Holds one subtree in a private tree, filled by copying or by taking nodes out of their tree, and
 * hands out copies of it.
 */
#include "editing/NodeClipboard.h"

#include "model/SubtreeCopies.h"

namespace tavlo {

void TNodeClipboard::Forget() {
    if (clip_) store_.Remove(clip_);
    clip_ = nullptr;
    label_.clear();
}

void TNodeClipboard::CopyNode(const TNode* node) {
    if (!node) return;
    Forget();
    source_ = NodeRef(const_cast<TNode*>(node));
    clip_ = CopySubtree(node, nullptr, true, CopyPosition::Last, store_);
    label_ = QStringLiteral("Copy");
}

void TNodeClipboard::CutNode(TNode* node) {
    if (!node || !node->Tree()) return;
    Forget();
    // A cut node is the clip itself, so no source remains for a hyperlink to point to.
    source_.Reset();
    // The nodes themselves move, links and all: nothing is copied.
    clip_ = store_.Adopt(nullptr, -1, node->Tree()->Take(node));
    label_ = QStringLiteral("Cut");
}

TNode* TNodeClipboard::PasteInto(TNodeTree& tree, TNode* parent) {
    if (!clip_) return nullptr;
    // Copying rather than moving the clip lets it be pasted again, into this package or another.
    return CopySubtree(clip_, parent, true, CopyPosition::First, tree);
}

TNode* TNodeClipboard::CopiedSource(const TNodeTree& tree) const {
    TNode* source = source_.Get();
    return source && source->Tree() == &tree ? source : nullptr;
}

}  // namespace tavlo
