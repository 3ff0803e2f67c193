#include "model/SpecialNodes.h"

#include "model/TreeUtilities.h"

namespace tavlo {

namespace {

TNode* AddFreeRoot(TNodeTree& tree) {
    return tree.Insert(nullptr, -1,
                       FreeName(tree.FirstRoot(), QStringLiteral("New Root Node"), false));
}

void MakeSpecial(TNodeTree& tree, TNode* node, const QString& kind, const QString& text) {
    tree.InsertLink(node, -1, {.FileDepositary = kind});
    tree.SetText(node, text);
}

}  // namespace

bool CreateMissingSpecialNodes(TNodeTree& tree, TNode*& bookmark, TNode*& recycleBin) {
    if (bookmark && recycleBin) return false;
    // Made one by one, each would be added under a free name with a whole-tree sort and
    // then renamed with its roots sorted again. Their groups come after every other
    // root's, so one stable sort after the renaming gives the same order.
    TNode* newBookmark = bookmark ? nullptr : AddFreeRoot(tree);
    TNode* newBin = recycleBin ? nullptr : AddFreeRoot(tree);
    if (newBookmark)
        MakeSpecial(tree, bookmark = newBookmark, LinkKind::BookMark, QStringLiteral("Bookmark"));
    if (newBin)
        MakeSpecial(tree, recycleBin = newBin, LinkKind::RecycleStation,
                    QStringLiteral("Recycle Bin"));
    tree.SortAll();
    return true;
}

}  // namespace tavlo
