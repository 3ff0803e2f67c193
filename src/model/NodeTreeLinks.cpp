// TNodeTree's changes to the links of its nodes.
#include "model/NodeTree.h"

#include "model/SiblingOrder.h"

#include <utility>

namespace tavlo {

// Changes the links of a tree's nodes, as whole lists or as single records, and calls
// NotifyChanged once the node holds its new state. SetLinkPath may also move the node, when the
// new path puts it in another sibling group. SetLinkedNode is the exception that changes a target
// without a notification.
void TNodeTree::SetLinks(TNode* node, LinkList links) {
    node->SetLinks(std::make_shared<LinkList>(std::move(links)));
    NotifyChanged(node);
}

void TNodeTree::DropLinks(TNode* node) {
    node->SetLinks(nullptr);
    NotifyChanged(node);
}

void TNodeTree::SetPackedLinks(TNode* node, PackedLinks links) {
    node->SetPackedLinks(std::move(links));
    NotifyChanged(node);
}

void TNodeTree::CopyLinks(TNode* node, const TNode& source) {
    node->CopyLinksOf(source, nullptr);
    NotifyChanged(node);
}

void TNodeTree::ShareLinks(TNode* node, const TNode& source) {
    node->SetLinks(source.Unpacked());
    NotifyChanged(node);
}

void TNodeTree::InsertLink(TNode* node, int index, LinkRecord record) {
    LinkList& links = node->OwnLinks();
    // An index outside 0 to Count() appends: with 3 links, -1 and 7 both become 3.
    if (index < 0 || index > links.Count()) index = links.Count();
    links.Insert(index, std::move(record));
    NotifyChanged(node);
}

void TNodeTree::RemoveLink(TNode* node, int index) {
    node->OwnLinks().Remove(index);
    NotifyChanged(node);
}

void TNodeTree::ReplaceLink(TNode* node, int index, LinkRecord record) {
    *node->OwnLinks().At(index) = std::move(record);
    NotifyChanged(node);
}

void TNodeTree::SetLinkPath(TNode* node, int index, QAnyStringView path, TNode* formerKeeper) {
    // Only a change of group may move the node: a save rewrites the paths of node links
    // while it walks the tree in pre-order.
    const bool regroups = index == 0 && PathChangesGroup(*node, path);
    node->SetLinkPath(index, path, formerKeeper);
    NotifyChanged(node);
    if (formerKeeper && formerKeeper->Tree()) formerKeeper->Tree()->NotifyChanged(formerKeeper);
    if (regroups) PlaceInOrder(node);
}

void TNodeTree::ExchangeLinks(TNode* node, TNode* other) {
    // Either form goes over as it is.
    std::swap(node->links_, other->links_);
    std::swap(node->packed_, other->packed_);
    std::swap(node->packedCount_, other->packedCount_);
    NotifyChanged(node);
    if (TNodeTree* otherTree = other->Tree()) otherTree->NotifyChanged(other);
}

void TNodeTree::SetLinkedNode(TNode* node, int index, TNode* target) {
    node->SetLinkedNode(index, target);
}

}  // namespace tavlo
