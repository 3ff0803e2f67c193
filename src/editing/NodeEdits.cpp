/*
 * Holds the rules for naming, adding and moving nodes, without questions or journal entries. Names
 * pass through NameToGive, which refuses, accepts or adjusts them, and RenameTo applies the
 * result. The functions that add or move a node attach it as last child first and then sort it
 * into place. The remaining functions answer where a node lies and whether it is one of the
 * special ones.
 */
#include "editing/NodeEdits.h"

#include "model/LinkRecord.h"
#include "model/NodeNaming.h"
#include "model/NodePaths.h"
#include "packages/OpenPackage.h"

namespace tavlo {

namespace {

const QString kSameNameRefused =
    QStringLiteral("The same name between Appointed node and Current Node ,please rename.");

}  // namespace

QString NameRefusal(const QString& name) {
    if (!name.contains(u'\\')) return {};
    return QStringLiteral(
               "\"%1\" cannot be a node's name: \"\\\" separates the names of a node "
               "path, so no node path could reach the node.")
        .arg(name);
}

bool IsSpecialNode(const TNode* node) {
    // None and a node without links are both ordinary, so a caller that needs a node must test for
    // none itself.
    if (!node || node->LinkCount() == 0) return false;
    const QString kind = node->LinkAt(0).kind;
    return kind == LinkKind::RecycleStation || kind == LinkKind::BookMark;
}

TNode* SiblingNamed(const TNodeTree& tree, const TNode* parent, const QString& name,
                    const TNode* except) {
    const int count = tree.ChildCount(parent);
    for (int row = 0; row < count; ++row) {
        TNode* sibling = tree.Child(parent, row);
        // Skipping except lets a node change just the letter case of its own name, as from "doc"
        // to "Doc".
        if (sibling != except && SameNodeName(sibling->Utf8Text(), name)) return sibling;
    }
    return nullptr;
}

Failure SameNameRefusal(const TNode* sibling, const QString& name) {
    return {kSameNameRefused,
            QStringLiteral("\"%1\" already has the name \"%2\".").arg(NodePath(sibling), name),
            PersonInterface::Icon::None};
}

Outcome<QString> NameToGive(const TNodeTree& tree, const TNode* parent, const QString& typed,
                            const TNode* except) {
    const QString cleaned = CleanNodeName(typed);
    if (QString refusal = NameRefusal(cleaned); !refusal.isEmpty())
        return Failure{std::move(refusal)};
    // The clash is tested with the text as typed, not as cleaned. Beside a sibling "Doc", typing
    // "Doc" is refused, while " Doc" passes here, is cleaned to "Doc" and gets a unique name
    // below.
    if (const TNode* sibling = SiblingNamed(tree, parent, typed, except))
        return SameNameRefusal(sibling, typed);
    if (cleaned == typed) return cleaned;
    const TNode* first = tree.ChildCount(parent) ? tree.Child(parent, 0) : nullptr;
    return SiblingNames(first, {cleaned}, except).Take(cleaned);
}

Outcome<NameChange> RenameTo(TNodeTree& tree, TNode* node, const QString& typed) {
    Outcome<QString> name = NameToGive(tree, node->Parent(), typed, node);
    if (!name) return name.Why();
    NameChange change{node->Text(), std::move(*name)};
    // The comparison is exact, so a change of letter case counts as a change. For an equal name
    // the index stays -1.
    if (!change.Changed()) return change;
    // Read before SetText, since the new name can move the node among its siblings.
    change.oldIndex = tree.AbsoluteIndex(node);
    tree.SetText(node, change.newName);
    return change;
}

TNode* AddNamedNode(TNodeTree& tree, TNode* parent, const QString& name, LinkList links) {
    TNode* node = tree.Insert(parent, -1, name);
    // Links go in before sorting because the first one helps to decide the node's place.
    if (links.Count() > 0) tree.SetLinks(node, std::move(links));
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
    // Fails without a change when the bin lies inside the node's own subtree.
    if (!MoveInOrder(tree, node, bin)) return false;
    tree.NotifyChanged(bin);
    return true;
}

void GiveOwnLink(TNodeTree& tree, TNode* node) {
    // A node that has a link keeps its list as it is, so calling this twice adds one record at
    // most.
    if (node->LinkCount() > 0) return;
    LinkRecord own;
    own.FileDepositary = LinkKind::LocalOrLan;
    tree.InsertLink(node, 0, std::move(own));
}

bool IsWithin(const TNode* node, const TNode* top) {
    // Climbs from the node to its root, so the cost is the depth of the node, not the size of the
    // subtree. None lies within nothing.
    for (; node; node = node->Parent())
        if (node == top) return true;
    return false;
}

bool InRecycleBin(const OpenPackage& package, const TNode* node) {
    const TNode* bin = package.RecycleBin();
    return bin && IsWithin(node, bin);
}

}  // namespace tavlo
