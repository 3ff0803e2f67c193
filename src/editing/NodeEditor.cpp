/*
 * Carries out the editing commands on the tree: it checks the node, asks the person where nodes or
 * links would be deleted, changes the tree, writes the journal and tells the window what to show.
 * The order of change and journal entry differs by command: additions are recorded once the node
 * stands in its final place, while cuts and link changes are recorded before anything is touched.
 * Moves need both, with indexes taken on either side of the move.
 */
#include "editing/NodeEditor.h"

#include "common/PersonInterface.h"
#include "editing/EditHost.h"
#include "editing/NodeClipboard.h"
#include "editing/NodeEdits.h"
#include "model/LinkPath.h"
#include "model/NodeNaming.h"
#include "model/NodePaths.h"
#include "model/UndoJournal.h"
#include "model/UndoKinds.h"
#include "packages/OpenPackage.h"

namespace tavlo {

namespace {

const QString kAskMoveToRecycleBin =
    QStringLiteral(" Are you sure you wish to Move Node To Recycle bin?");
const QString kAskDelete = QStringLiteral("Are you sure to delete Node?");
const QString kAskEmptyRecycleBin = QStringLiteral("Really Empty Recycle bin?");
const QString kAskDeleteLink =
    QStringLiteral("Are you sure you wish to delete Relative Link item?");

// A record of kind "Hyperlink" naming the node by its path.
LinkRecord HyperlinkTo(TNode* source) {
    LinkRecord record;
    record.FileDepositary = LinkKind::Hyperlink;
    record.FPlaceName = AddPrefix(kHyperlinkPrefix, NodePath(source));
    // The record holds the node itself as well as its written path.
    record.LinkedNode = NodeRef(source);
    return record;
}

}  // namespace

const QString TNodeEditor::kRenameRefusedCaption = QStringLiteral("Rename Node Error!");

TNodeEditor::TNodeEditor(OpenPackage& package, TUndoJournal& journal, TNodeClipboard& clipboard,
                         EditHost& host, PersonInterface& person)
    : package_(package), journal_(journal), clipboard_(clipboard), host_(host), person_(person) {}

bool TNodeEditor::Confirmed(const QString& question) {
    // Any answer other than Yes counts as a refusal.
    return person_.Ask(question, PersonInterface::Icon::Question,
                       PersonInterface::Yes | PersonInterface::No,
                       PersonInterface::Yes) == PersonInterface::Yes;
}

// For commands that have just added a node. The node must already be named, linked and sorted into
// place, as the journal is given it in its present state.
void TNodeEditor::RecordCapped(const QString& kind, const TNode* node) {
    journal_.Trim(kUndoLimit);
    journal_.RecordCopy(kind, node);
    package_.SetModified(true);
}

void TNodeEditor::RefreshRecycleBin() {
    if (TNode* bin = package_.RecycleBin()) package_.Tree().NotifyChanged(bin);
}

TNode* TNodeEditor::AddNode(TNode* parent, const QString& base, const QString& kind) {
    BusyCursor busy(person_);
    TNodeTree& tree = package_.Tree();
    // Any child leads to the whole row of siblings, so the first one is enough to find a free
    // name; without children there is nothing to clash with.
    const QString name = FreeName(tree.ChildCount(parent) ? tree.Child(parent, 0) : nullptr, base);
    TNode* node = AddNamedNode(tree, parent, name);
    // The very first node of an empty tree is not selected here.
    if (parent || tree.Count() > 1) host_.SelectNode(node);
    RecordCapped(kind, node);
    RefreshRecycleBin();
    // Editing starts last, when the addition is already in the journal; the accepted name then
    // arrives through Rename and becomes an entry of its own.
    host_.EditName(node);
    return node;
}

TNode* TNodeEditor::AddRootNode() {
    return AddNode(nullptr, QStringLiteral("New Root Node"), UndoKind::AddRootNode);
}

TNode* TNodeEditor::AddChildNode(TNode* parent) {
    return parent ? AddNode(parent, QStringLiteral("New Node"), UndoKind::AddChildNode) : nullptr;
}

Outcome<NameChange> TNodeEditor::Rename(TNode* node, const QString& typed) {
    Outcome<NameChange> change = RenameTo(package_.Tree(), node, typed);
    // A refusal and an unchanged name both leave here, before the journal or the modified mark is
    // touched.
    if (!change || !change->Changed()) return change;
    journal_.Trim(kUndoLimit);
    // The old index comes from RenameTo, which read it before the rename; by now the node may
    // stand elsewhere among its siblings.
    journal_.RecordRename(node, change->oldName, change->oldIndex);
    package_.SetModified(true);
    host_.ShowSelectedNode();
    return change;
}

void TNodeEditor::Delete(TNode* node, bool forGood) {
    if (!node) return;
    package_.SetModified(true);
    // The bin counts as lying within itself, so deleting the bin node also takes the first branch,
    // where the check for special nodes stops it.
    if (forGood || InRecycleBin(package_, node))
        DeleteForGood(node);
    else
        MoveNodeToRecycleBin(node);
    RefreshRecycleBin();
}

void TNodeEditor::MoveNodeToRecycleBin(TNode* node) {
    if (IsSpecialNode(node) || !Confirmed(kAskMoveToRecycleBin)) return;
    TNodeTree& tree = package_.Tree();
    MoveRecord move;
    // Node, parent and target are indexed as they stand before the move, MovedIndex after it.
    // Reading them all at one time would mix up the two layouts.
    move.NodeIndex = tree.AbsoluteIndex(node);
    move.ParentIndex = tree.AbsoluteIndex(node->Parent());
    move.TargetIndex = tree.AbsoluteIndex(package_.RecycleBin());
    move.attachMode = AttachMode::LastChild;
    BusyCursor busy(person_);
    if (!MoveToRecycleBin(package_, node)) return;
    move.MovedIndex = tree.AbsoluteIndex(node);
    if (move.MovedIndex == move.NodeIndex && tree.AbsoluteIndex(node->Parent()) == move.ParentIndex)
        return;
    journal_.Trim(kUndoLimit);
    journal_.RecordMove(UndoKind::MoveToRecycleBin, move);
    host_.ShowSelectedNode();
    // The deleted node has left its old index, so the selection goes to whichever node stands
    // there now instead of following the node into the bin.
    host_.SelectNode(tree.NodeAt(move.NodeIndex));
}

void TNodeEditor::DeleteForGood(TNode* node) {
    TNodeTree& tree = package_.Tree();
    if (IsSpecialNode(node) || !Confirmed(kAskDelete)) return;
    BusyCursor busy(person_);
    journal_.Trim(kUndoLimit);
    journal_.RecordDelete(node);
    // RecordDelete is the only call here that can take the node out of the tree, so the check for
    // an empty tree has to follow it.
    if (tree.IsEmpty()) host_.ShowEmptyTree();
}

void TNodeEditor::EmptyRecycleBin() {
    TNode* bin = package_.RecycleBin();
    if (!bin || !Confirmed(kAskEmptyRecycleBin)) return;
    BusyCursor busy(person_);
    journal_.RecordEmptyRecycleBin(bin);
    package_.SetModified(true);
    RefreshRecycleBin();
}

void TNodeEditor::Cut(TNode* node) {
    if (!node || IsSpecialNode(node)) return;
    BusyCursor busy(person_);
    package_.SetModified(true);
    journal_.Trim(kUndoLimit);
    // Recorded while the node is still in the package's tree; CutNode then moves it into the
    // clipboard's own store, where its former place can no longer be read.
    journal_.RecordCopy(UndoKind::Cut, node);
    clipboard_.CutNode(node);
    RefreshRecycleBin();
}

void TNodeEditor::Copy(const TNode* node) {
    if (!node || IsSpecialNode(node)) return;
    BusyCursor busy(person_);
    clipboard_.CopyNode(node);
}

void TNodeEditor::Paste(TNode* parent) {
    TNodeTree& tree = package_.Tree();
    BusyCursor busy(person_);
    TNode* node = clipboard_.PasteInto(tree, parent);
    if (!node) return;
    // The copy arrives as first child, which need not be its sorted place, so it is sorted before
    // the journal and the window see it.
    tree.PlaceInOrder(node);
    RecordCapped(UndoKind::Paste, node);
    host_.SelectNode(node);
    RefreshRecycleBin();
}

void TNodeEditor::HyperlinkAsPasteInTree(TNode* parent) {
    TNodeTree& tree = package_.Tree();
    TNode* source = clipboard_.CopiedSource(tree);
    if (!source) return;
    TNode* node = tree.Insert(parent, 0, source->Utf8Text());
    LinkList links;
    links.Add(HyperlinkTo(source));
    // The link is set before sorting because a node's first link helps to decide its place among
    // its siblings.
    tree.SetLinks(node, std::move(links));
    tree.PlaceInOrder(node);
    host_.SelectNode(node);
    RecordCapped(UndoKind::AddHyperlinkNode, node);
    host_.EditName(node);
}

void TNodeEditor::HyperlinkAsPasteInLinks(TNode* node) {
    TNodeTree& tree = package_.Tree();
    TNode* source = clipboard_.CopiedSource(tree);
    if (!source || !node) return;
    // The snapshot comes before GiveOwnLink, so one undo covers both records: a node without links
    // gets two here, its own at 0 and the hyperlink at 1.
    journal_.RecordSnapshot(UndoKind::AddHyperlinkToList, node);
    // The record goes second, after the node's own link.
    GiveOwnLink(tree, node);
    tree.InsertLink(node, 1, HyperlinkTo(source));
    package_.SetModified(true);
    host_.ShowNode(node);
}

void TNodeEditor::DeleteLink(TNode* node, int position) {
    TNodeTree& tree = package_.Tree();
    // Position 0 is the node's own link and cannot be deleted here; with three links, 1 and 2 are
    // accepted.
    if (!node || position < 1 || position >= node->LinkCount() || !Confirmed(kAskDeleteLink))
        return;
    journal_.RecordSnapshot(UndoKind::DeleteLinkRecord, node);
    tree.RemoveLink(node, position);
    host_.ShowNode(node);
    package_.SetModified(true);
}

void TNodeEditor::Undo() {
    // The namespace is spelled out because the member of the same name hides the free function;
    // without it the call would look for a member with four parameters.
    tavlo::Undo(journal_, package_, host_, person_);
}

void TNodeEditor::Redo() {
    tavlo::Redo(journal_, package_, host_, person_);
}

}  // namespace tavlo
