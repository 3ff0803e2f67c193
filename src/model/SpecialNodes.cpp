#include "model/SpecialNodes.h"

#include "model/Noderolemodle.h"
#include "model/TreeUtilities.h"

namespace tavlo {

namespace {

TNode* AddFreeRoot(TNodeTree& tree) {
    return tree.Insert(nullptr, -1,
                       FreeName(tree.FirstRoot(), QStringLiteral("New Root Node"), false));
}

void MakeSpecial(TNodeTree& tree, TNode* node, const QString& kind, const QString& text) {
    LinkRecord* record = node->EnsureLinks().Add();
    record->FileDepositary = kind;
    tree.SetText(node, text);
    SetNodeIcon(node, QString(), RoleCode(kind), false);
}

}  // namespace

bool CreateMissingSpecialNodes(TNodeTree& tree, TNode*& bookmark, TNode*& recycleBin) {
    if (bookmark && recycleBin) return false;
    // Their temporary names differ from those of one-by-one creation, but each is renamed
    // and the roots re-sorted by kind. A stable sort of the roots after that gives the
    // order two would, so the roots are sorted once, at the end.
    TNode* newBookmark = bookmark ? nullptr : AddFreeRoot(tree);
    TNode* newBin = recycleBin ? nullptr : AddFreeRoot(tree);
    tree.SortAllButRoots();
    if (newBookmark)
        MakeSpecial(tree, bookmark = newBookmark, LinkKind::BookMark, QStringLiteral("Bookmark"));
    if (newBin)
        MakeSpecial(tree, recycleBin = newBin, LinkKind::RecycleStation,
                    QStringLiteral("Recycle Bin"));
    tree.SortChildren(nullptr);
    return true;
}

}  // namespace tavlo
