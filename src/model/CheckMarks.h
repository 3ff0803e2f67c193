#pragma once

#include "model/NodeTree.h"

namespace tavlo {

// ---- Check marks of selection trees (NodeMark values) ----------------------------------

// Checked or partly checked: the node is taken into the preview.
bool IsTaken(const TNode* node);
void MarkAll(TNodeTree& tree, int mark);
void MarkDescendants(TNode* node, int mark);
// Recomputes the marks of every ancestor from its children, nearest first.
void UpdateAncestorMarks(TNode* node);
// Checked becomes unchecked, unchecked or partly checked becomes checked, any other
// mark 0; the node's subtree takes the new mark and its ancestors follow.
void ToggleMark(TNode* node);
// Sets the mark, telling the node's tree when it changes.
void SetMark(TNode* node, int mark);

}  // namespace tavlo
