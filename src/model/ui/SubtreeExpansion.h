#pragma once

class QTreeView;

namespace tavlo {

class NodeTreeModel;
class TNode;

// Expands the node and every node below it that has children, laid out once. The view
// remembers each expanded node by a persistent index, which every later change of the
// tree looks at; QTreeView::expandRecursively keeps one for each leaf as well.
void ExpandSubtree(QTreeView& view, const NodeTreeModel& model, const TNode* node);

}  // namespace tavlo
