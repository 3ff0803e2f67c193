#include "model/SpecialNodes.h"

#include "model/Noderolemodle.h"
#include "model/TreeUtilities.h"

namespace tavlo {

TNode* CreateSpecialNode(TNodeTree& tree, const QString& kind, const QString& text) {
    TNode* node =
        tree.Insert(nullptr, -1, FreeName(tree.FirstRoot(), QStringLiteral("New Root Node"), false));
    tree.SortAll();
    LinkRecord* record = node->EnsureLinks().Add();
    record->FileDepositary = kind;
    tree.SetText(node, text);
    tree.SortChildren(nullptr);
    SetNodeIcon(node, QString(), RoleCode(kind), false);
    return node;
}

TNode* CreateBookmarkNode(TNodeTree& tree) {
    return CreateSpecialNode(tree, LinkKind::BookMark, QStringLiteral("Bookmark"));
}

TNode* CreateRecycleBinNode(TNodeTree& tree) {
    return CreateSpecialNode(tree, LinkKind::RecycleStation, QStringLiteral("Recycle Bin"));
}

}  // namespace tavlo
