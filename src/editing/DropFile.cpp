/*
 * Turns dropped items into new tree nodes or into further links of one node, and records the
 * change in the undo journal. Each HandleDrop stores its target in a member and calls Receive,
 * which runs begin, one add per item and end under a busy cursor. The steps share their state
 * through members, so BeginDrop has to prepare them before the first item is added.
 */
#include "editing/DropFile.h"

#include "common/PersonInterface.h"
#include "editing/EditHost.h"
#include "editing/NodeEdits.h"
#include "model/UndoJournal.h"
#include "model/UndoKinds.h"
#include "packages/OpenPackage.h"

namespace tavlo {

namespace {

LinkRecord LinkTo(const DroppedItem& item) {
    return {LinkKind::LocalOrLan, item.path, {}, {}};
}

}  // namespace

void TDropFile::Receive(const std::vector<DroppedItem>& items) {
    if (items.empty()) return;
    BusyCursor busy(person_);
    BeginDrop(items);
    for (const DroppedItem& item : items) AddDroppedFile(item);
    EndDrop();
}

TTreeviewDropFile::TTreeviewDropFile(OpenPackage& package, TUndoJournal& journal, EditHost& host,
                                     PersonInterface& person)
    : TDropFile(person), package_(package), journal_(journal), host_(host) {}

void TTreeviewDropFile::HandleDrop(const std::vector<DroppedItem>& items, const DropPoint& point) {
    // Anywhere else on a node's row (its expand button, right of its text) counts as its
    // label; a point on no node, as below the nodes.
    const bool onNode = point.node && point.area != DropArea::BelowNodes;
    // A drop in the indent goes to the node's parent, which makes the new node its sibling; a null
    // parent_ makes roots.
    parent_ = !onNode                          ? nullptr
              : point.area == DropArea::Indent ? point.node->Parent()
                                               : point.node;
    Receive(items);
}

void TTreeviewDropFile::BeginDrop(const std::vector<DroppedItem>& items) {
    names_.clear();
    for (const DroppedItem& item : items) names_.append(DroppedNodeName(item));
    // AddDroppedFile takes one name per item, so this index keeps names_ in step with the items.
    nextName_ = 0;
    added_ = nullptr;
    journal_.Trim(kUndoLimit);
    journal_.BeginGroup(UndoKind::DropFilesOnTree);
    const TNodeTree& tree = package_.Tree();
    // Built before the first node is added, from the first existing child, or null when there is
    // none, and all the names of this drop. It lives until EndDrop, so one object hands out every
    // name of the drop.
    siblingNames_.emplace(tree.ChildCount(parent_) ? tree.Child(parent_, 0) : nullptr, names_);
}

void TTreeviewDropFile::AddDroppedFile(const DroppedItem& item) {
    TNodeTree& tree = package_.Tree();
    LinkList links;
    links.Add(LinkTo(item));
    TNode* node =
        AddNamedNode(tree, parent_, siblingNames_->Take(names_[nextName_++]), std::move(links));
    // Recorded once the node stands in the tree with its name and link, inside the group BeginDrop
    // opened.
    journal_.AddGroupCopy(node);
    package_.SetModified(true);
    added_ = node;
}

void TTreeviewDropFile::EndDrop() {
    siblingNames_.reset();
    if (!added_) return;
    if (package_.Tree().Count() > 1) host_.SelectNode(added_);
    host_.EditName(added_);
}

TListviewDropfile::TListviewDropfile(OpenPackage& package, TUndoJournal& journal, EditHost& host,
                                     PersonInterface& person)
    : TDropFile(person), package_(package), journal_(journal), host_(host) {}

void TListviewDropfile::HandleDrop(const std::vector<DroppedItem>& items, TNode* node) {
    node_ = node;
    Receive(items);
}

void TListviewDropfile::BeginDrop(const std::vector<DroppedItem>& /*items*/) {
    if (!node_) return;
    // The snapshot comes before GiveOwnLink and the inserted links, so that it is taken of the
    // node as it was before the drop.
    journal_.RecordSnapshot(UndoKind::DropFilesOnList, node_);
    package_.SetModified(true);
    GiveOwnLink(package_.Tree(), node_);
}

void TListviewDropfile::AddDroppedFile(const DroppedItem& item) {
    if (node_) package_.Tree().InsertLink(node_, -1, LinkTo(item));
}

void TListviewDropfile::EndDrop() {
    if (node_) host_.ShowNode(node_);
}

}  // namespace tavlo
