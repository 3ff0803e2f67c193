#pragma once

#include <QString>
#include <initializer_list>

#include "model/NodeTree.h"
#include "support/QtPrinters.h"

namespace tavlo::test {

// Builds a tree from lines indented with one TAB per level ("R1", "\tC1", ...).
// A line "Name|kind|path" gives the node one link of that kind and path.
void BuildTree(TNodeTree& tree, std::initializer_list<const char*> lines);
// The tree as one line per node: TABs for depth, then the text.
QString DescribeTree(const TNodeTree& tree);
// The tree with its links: each node's line is followed by " [kind:path]" per link,
// with "|description" inside the brackets when there is one.
QString DescribeTreeWithLinks(const TNodeTree& tree);
// Gives the node these links through its tree: packed, as a loaded package keeps them,
// or as a list.
void GiveLinks(TNode* node, std::initializer_list<LinkRecord> records, bool packed);
// Appends one link to the node, through its tree.
void AddLink(TNode* node, const QString& kind, const QString& path,
             const QString& description = {});

}  // namespace tavlo::test
