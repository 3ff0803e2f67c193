/*
 * Keeps the marks of a selection tree consistent: a toggle marks the node, pushes the same mark
 * down its subtree, then recomputes its ancestors upwards. Marks are written through SetMark, so
 * the tree is notified only for nodes whose mark really differs.
 */
#include "model/CheckMarks.h"

#include "model/ForEachBelow.h"

namespace tavlo {

bool IsTaken(const TNode* node) {
    return node->StateIndex() == kChecked || node->StateIndex() == kPartlyChecked;
}

void MarkAll(TNodeTree& tree, int mark) {
    for (int i = 0; i < tree.Count(); ++i) SetMark(tree.NodeAt(i), mark);
}

void MarkDescendants(TNode* node, int mark) {
    ForEachBelow(node, [mark](TNode* below) { SetMark(below, mark); });
}

void UpdateAncestorMarks(TNode* node) {
    for (TNode* parent = node->Parent(); parent; parent = parent->Parent()) {
        bool anyPartly = false;
        int unchecked = 0;
        for (int row = 0; row < parent->ChildCount() && !anyPartly; ++row) {
            const int mark = parent->Child(row)->StateIndex();
            anyPartly = mark == kPartlyChecked;
            if (mark == kUnchecked) ++unchecked;
        }
        // Only kUnchecked is counted, so a child without a mark passes as checked. Of 3 children,
        // 1 unchecked makes the parent partly checked, 3 make it unchecked and 0 checked. Leaving
        // the loop early cuts the count short, but anyPartly then decides alone.
        if (anyPartly || (unchecked > 0 && unchecked < parent->ChildCount()))
            SetMark(parent, kPartlyChecked);
        else
            SetMark(parent, unchecked > 0 ? kUnchecked : kChecked);
    }
}

void ToggleMark(TNode* node) {
    int mark = 0;
    if (node->StateIndex() == kChecked)
        mark = kUnchecked;
    else if (node->StateIndex() == kUnchecked || node->StateIndex() == kPartlyChecked)
        mark = kChecked;
    SetMark(node, mark);
    MarkDescendants(node, mark);
    UpdateAncestorMarks(node);
}

void SetMark(TNode* node, int mark) {
    if (node->StateIndex() == mark) return;
    node->SetStateIndex(mark);
    if (node->Tree()) node->Tree()->NotifyChanged(node);
}

}  // namespace tavlo
