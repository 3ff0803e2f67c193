#include "editing/NodeEdits.h"

#include "model/LinkRecord.h"
#include "model/TreeUtilities.h"
#include "packages/OpenPackage.h"

namespace tavlo {

QString NameRefusal(const QString& name) {
    if (!name.contains(u'\\')) return {};
    return QStringLiteral(
               "\"%1\" cannot be a node's name: \"\\\" separates the names of a node "
               "path, so no node path could reach the node.")
        .arg(name);
}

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

bool MoveInOrder(TNodeTree& tree, TNode* node, TNode* parent) {
    if (!tree.Move(node, parent, -1)) return false;
    tree.PlaceInOrder(node);
    return true;
}

bool MoveToRecycleBin(OpenPackage& package, TNode* node) {
    TNode* bin = package.RecycleBin();
    if (!bin || !node || IsSpecialNode(node)) return false;
    TNodeTree& tree = package.Tree();
    if (!MoveInOrder(tree, node, bin)) return false;
    tree.NotifyChanged(bin);
    return true;
}

void GiveOwnLink(TNodeTree& tree, TNode* node) {
    if (node->LinkCount() > 0) return;
    LinkRecord own;
    own.FileDepositary = LinkKind::LocalOrLan;
    tree.InsertLink(node, 0, std::move(own));
}

bool IsWithin(const TNode* node, const TNode* top) {
    for (; node; node = node->Parent())
        if (node == top) return true;
    return false;
}

bool InRecycleBin(const OpenPackage& package, const TNode* node) {
    const TNode* bin = package.RecycleBin();
    return bin && IsWithin(node, bin);
}

}  // namespace tavlo
