#pragma once

#include <QString>

#include "model/NodeTree.h"

namespace tavlo {

// Adds the bookmark or recycle bin root: a root with a free name, given its one link of
// the special kind and then its name, with the tree sorted as each step requires.
TNode* CreateSpecialNode(TNodeTree& tree, const QString& kind, const QString& text);
TNode* CreateBookmarkNode(TNodeTree& tree);
TNode* CreateRecycleBinNode(TNodeTree& tree);

}  // namespace tavlo
