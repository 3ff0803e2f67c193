/*
 * Fills in the caller's null root pointers, so a second call with them adds nothing.
 */
#include "model/SpecialNodes.h"

namespace tavlo {

namespace {

TNode* AddSpecialRoot(TNodeTree& tree, const QString& kind, const QString& text) {
    TNode* node = tree.Insert(nullptr, -1, text);
    tree.InsertLink(node, -1, {.FileDepositary = kind});
    return node;
}

}  // namespace

bool CreateMissingSpecialNodes(TNodeTree& tree, TNode*& bookmark, TNode*& recycleBin) {
    if (bookmark && recycleBin) return false;
    // The bookmark goes in first, so when both are missing the recycle bin lands after it.
    if (!bookmark) bookmark = AddSpecialRoot(tree, LinkKind::BookMark, QStringLiteral("Bookmark"));
    if (!recycleBin)
        recycleBin = AddSpecialRoot(tree, LinkKind::RecycleStation, QStringLiteral("Recycle Bin"));
    return true;
}

}  // namespace tavlo
