#include "editing/NodeEdits.h"

#include "model/LinkRecord.h"
#include "model/TreeUtilities.h"
#include "packages/OpenPackage.h"

namespace tavlo {

bool IsSpecialNode(const TNode* node) {
    if (!node || node->LinkCount() == 0) return false;
    const QString kind = node->LinkAt(0).kind;
    return kind == LinkKind::RecycleStation || kind == LinkKind::BookMark;
}

TNode* SiblingNamed(const TNodeTree& tree, const TNode* parent, const QString& name,
                    const TNode* except) {
    const int count = tree.ChildCount(parent);
    for (int row = 0; row < count; ++row) {
        TNode* sibling = tree.Child(parent, row);
        if (sibling != except && SameNodeName(sibling->Utf8Text(), name)) return sibling;
    }
    return nullptr;
}

TNode* AddNamedNode(TNodeTree& tree, TNode* parent, const QString& name) {
    TNode* node = tree.Insert(parent, -1, name);
    tree.PlaceInOrder(node);
    return node;
}

bool MoveToRecycleBin(OpenPackage& package, TNode* node) {
    TNode* bin = package.RecycleBin();
    if (!bin || !node || IsSpecialNode(node)) return false;
    TNodeTree& tree = package.Tree();
    if (!tree.Move(node, bin, -1)) return false;
    tree.PlaceInOrder(node);
    tree.NotifyChanged(bin);
    return true;
}

bool InRecycleBin(const OpenPackage& package, const TNode* node) {
    const TNode* bin = package.RecycleBin();
    for (; node; node = node->Parent())
        if (node == bin) return true;
    return false;
}

}  // namespace tavlo
