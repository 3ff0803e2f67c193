#include "undo/UndoReplay.h"

#include <algorithm>

#include "common/PersonInterface.h"
#include "model/SubtreeCopies.h"
#include "model/TreeMoves.h"
#include "model/UndoJournal.h"
#include "model/UndoKinds.h"
#include "packages/OpenPackage.h"

namespace tavlo {

namespace {

// Applies one entry's undo or redo to the package's tree. Nodes are found by the absolute
// indices recorded: the tree stands as it did when the entry was made, because every
// change since then was undone first. A node that cannot be found makes its step do nothing.
class Replayer {
  public:
    Replayer(OpenPackage& package, ReplayHost& host, PersonInterface& person)
        : package_(package), tree_(package.Tree()), host_(host), person_(person) {}

    void Undo(UndoEntry& entry) {
        using Shape = UndoEntry::Shape;
        switch (entry.shape) {
            case Shape::Copy:
                RemovesOnUndo(entry) ? Remove(entry.position) : Restore(entry);
                break;
            case Shape::Snapshot:
                ExchangeBack(entry);
                break;
            case Shape::Group:
                deferSelection_ = true;
                for (size_t i = entry.subEntries.size(); i-- > 0;) {
                    UndoSub(entry.subEntries[i]);
                    KeepIfSelected(entry.selectedOnUndo, i);
                }
                SelectLastTouched();
                break;
            case Shape::EmptyRecycleBin:
                RefillRecycleBin(entry);
                break;
            case Shape::Rename:
                Rename(entry, entry.position.NodeIndex, entry.renamedFromIndex);
                break;
            case Shape::Move:
                MoveBack(entry);
                break;
        }
    }

    void Redo(UndoEntry& entry) {
        using Shape = UndoEntry::Shape;
        switch (entry.shape) {
            case Shape::Copy:
                RemovesOnUndo(entry) ? Restore(entry) : Remove(entry.position);
                break;
            case Shape::Snapshot:
                ExchangeAgain(entry);
                break;
            case Shape::Group:
                deferSelection_ = true;
                for (size_t i = 0; i < entry.subEntries.size(); ++i) {
                    RedoSub(entry.subEntries[i]);
                    KeepIfSelected(entry.selectedOnRedo, i);
                }
                SelectLastTouched();
                break;
            case Shape::EmptyRecycleBin:
                EmptyRecycleBin();
                break;
            case Shape::Rename:
                Rename(entry, entry.renamedFromIndex, entry.position.NodeIndex);
                break;
            case Shape::Move:
                MoveAgain(entry);
                break;
        }
    }

  private:
    // Entries of nodes that the operation added; the others saved nodes it took away.
    static bool RemovesOnUndo(const UndoEntry& entry) {
        return entry.name != UndoKind::Cut && entry.name != UndoKind::DeleteNode;
    }

    // A group's steps select nothing on their way: a thousand selections, each bringing
    // its node into view, would take longer than the steps. The group ends with one.
    // Sub-entries are replayed newest first on undo, so each finds the tree as its own
    // change left it, and oldest first on redo.
    void UndoSub(UndoEntry& sub) {
        if (sub.shape == UndoEntry::Shape::Copy)
            Remove(sub.position);
        else
            ExchangeBack(sub, false);
    }

    void RedoSub(UndoEntry& sub) {
        if (sub.shape == UndoEntry::Shape::Copy)
            Restore(sub);
        else
            ExchangeAgain(sub, false);
    }

    void Select(TNode* node) {
        if (deferSelection_)
            lastTouched_ = NodeRef(node);
        else
            host_.SelectNode(node);
    }

    // The node of the sub-entry the group selects, once its step is replayed.
    void KeepIfSelected(int32_t selected, size_t sub) {
        if (static_cast<size_t>(selected) == sub) selectedTouched_ = lastTouched_;
    }

    // The node the group's chosen step, or else its last step, left in the tree; a
    // removed node is gone, and the view keeps its own selection then.
    void SelectLastTouched() {
        TNode* node = (selectedTouched_.Get() ? selectedTouched_ : lastTouched_).Get();
        if (node && node->Tree() == &tree_) host_.SelectNode(node);
    }

    // A copy of the saved subtree back where it stood.
    void Restore(const UndoEntry& entry) {
        const PositionRecord& at = entry.position;
        TNode* parent = tree_.NodeAt(at.ParentIndex);
        if ((at.ParentIndex >= 0 && !parent) || entry.saved.empty()) return;
        BusyCursor busy(person_);
        // Straight into its row where one gives the index; else first, then placed.
        const int row = InsertionRow(tree_, parent, at.NodeIndex);
        TNode* node = CopySubtreeAt(entry.saved.front(), parent, std::max(row, 0), true, tree_);
        if (row < 0) PlaceAtIndex(tree_, node, at.NodeIndex);
        Select(node);
    }

    void Remove(const PositionRecord& at) {
        TNode* node = tree_.NodeAt(at.NodeIndex);
        if (!node) return;
        Select(node);
        tree_.Remove(node);
    }

    // The node's list and the saved one change places, which is its own inverse. The
    // node is found at from and stands at to afterwards; at its place among its siblings
    // for to = -1.
    void Exchange(const UndoEntry& entry, int from, int to, bool showLinks) {
        TNode* node = tree_.NodeAt(from);
        if (!node || entry.saved.empty()) return;
        tree_.ExchangeLinks(node, entry.saved.front());
        if (to < 0)
            tree_.PlaceInOrder(node);
        else
            PlaceAtIndex(tree_, node, to);
        Select(node);
        if (showLinks) host_.ShowNode(node);
    }

    // A change that moved its node among its siblings noted where it left the node.
    void ExchangeBack(const UndoEntry& entry, bool showLinks = true) {
        if (entry.placedIndex < 0) return Exchange(entry, entry.position.NodeIndex, -1, showLinks);
        Exchange(entry, entry.placedIndex, entry.position.NodeIndex, showLinks);
    }

    void ExchangeAgain(const UndoEntry& entry, bool showLinks = true) {
        Exchange(entry, entry.position.NodeIndex, entry.placedIndex, showLinks);
    }

    // The node takes the entry's saved name, which keeps the one it had.
    void SwapName(UndoEntry& entry, TNode* node) {
        const QString current = node->Text();
        tree_.SetText(node, entry.savedName);
        entry.savedName = current;
    }

    // The node at from takes the entry's saved name and stands at to afterwards: where it
    // stood under that name.
    void Rename(UndoEntry& entry, int from, int to) {
        TNode* node = tree_.NodeAt(from);
        if (!node) return;
        SwapName(entry, node);
        PlaceAtIndex(tree_, node, to);
        host_.SelectNode(node);
    }

    void MoveBack(const UndoEntry& entry) {
        const MoveRecord& move = entry.move;
        TNode* node = tree_.NodeAt(move.MovedIndex);
        if (!node) return;
        // The old parent comes after the moved subtree now when it stood after it.
        const int shift = move.ParentIndex >= move.MovedIndex ? tree_.SubtreeSize(node) : 0;
        TNode* parent = tree_.NodeAt(move.ParentIndex < 0 ? -1 : move.ParentIndex + shift);
        if (move.ParentIndex >= 0 && !parent) return;
        BusyCursor busy(person_);
        // Last rather than first: a long list is renumbered only from the row it takes.
        if (!tree_.Move(node, parent, -1)) return;
        PlaceAtIndex(tree_, node, move.NodeIndex);
        host_.SelectNode(node);
    }

    void MoveAgain(const UndoEntry& entry) {
        const MoveRecord& move = entry.move;
        TNode* node = tree_.NodeAt(move.NodeIndex);
        if (!node || tree_.AbsoluteIndex(node->Parent()) != move.ParentIndex) return;
        TNode* target = tree_.NodeAt(move.TargetIndex);
        if (move.TargetIndex >= 0 && !target) return;
        if (!MoveRelative(tree_, node, target, move.attachMode)) return;
        tree_.PlaceInOrder(node);
        PlaceAtIndex(tree_, node, move.MovedIndex);
        host_.SelectNode(node);
    }

    void RefillRecycleBin(const UndoEntry& entry) {
        TNode* bin = package_.RecycleBin();
        if (!bin) return;
        BusyCursor busy(person_);
        for (const TNode* saved : entry.saved)
            CopySubtree(saved, bin, true, CopyPosition::Last, tree_);
        host_.SelectNode(bin);
    }

    void EmptyRecycleBin() {
        TNode* bin = package_.RecycleBin();
        if (!bin) return;
        BusyCursor busy(person_);
        for (int row = bin->ChildCount() - 1; row >= 0; --row) tree_.Remove(bin->Child(row));
    }

    OpenPackage& package_;
    TNodeTree& tree_;
    ReplayHost& host_;
    PersonInterface& person_;
    bool deferSelection_ = false;
    NodeRef lastTouched_;
    NodeRef selectedTouched_;
};

void RefreshRecycleBin(OpenPackage& package) {
    if (TNode* bin = package.RecycleBin()) package.Tree().NotifyChanged(bin);
}

}  // namespace

void Undo(TUndoJournal& journal, OpenPackage& package, ReplayHost& host, PersonInterface& person) {
    UndoEntry* entry = journal.EntryToUndo();
    if (!entry) return;
    package.SetModified(true);
    Replayer(package, host, person).Undo(*entry);
    journal.SteppedBack();
    RefreshRecycleBin(package);
}

void Redo(TUndoJournal& journal, OpenPackage& package, ReplayHost& host, PersonInterface& person) {
    UndoEntry* entry = journal.EntryToRedo();
    if (!entry) return;
    package.SetModified(true);
    Replayer(package, host, person).Redo(*entry);
    journal.SteppedForward();
    RefreshRecycleBin(package);
}

}  // namespace tavlo
