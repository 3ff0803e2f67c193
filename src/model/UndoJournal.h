#pragma once

#include <QString>
#include <QVarLengthArray>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "common/Subscribers.h"
#include "model/NodeTree.h"
#include "model/TreeMoves.h"

namespace tavlo {

// Where an entry's node stood when it was recorded, by absolute index.
struct PositionRecord {
    int32_t NodeIndex = -1;
    int32_t ParentIndex = -1;  // -1 for a root; not kept for a snapshot, which never moves
};

// A node moved relative to a target, by absolute indices.
struct MoveRecord {
    int32_t NodeIndex = -1;    // before the move
    int32_t ParentIndex = -1;  // before the move; -1 for a root
    int32_t TargetIndex = -1;  // before the move; -1 for none
    AttachMode attachMode = AttachMode::LastChild;
    int32_t MovedIndex = -1;  // after the move and the re-sort
};

// One step of the journal. Its name is its kind (see UndoKind). The saved nodes live in
// the journal's own tree and go with the entry.
struct UndoEntry {
    enum class Shape { Copy, Snapshot, Group, EmptyRecycleBin, Rename, Move };

    UndoEntry(QString name, Shape shape) : name(std::move(name)), shape(shape) {}

    QString name;
    Shape shape;
    PositionRecord position;  // Copy, Snapshot, Rename
    MoveRecord move;          // Move
    // Copy: the saved subtree; Snapshot: a node holding the saved list. Several for
    // EmptyRecycleBin: the bin's former children, in their order. One is kept in place:
    // a replace-all's million sub-entries need no allocation each.
    QVarLengthArray<TNode*, 1> saved;
    std::vector<UndoEntry> subEntries;  // Group, oldest first
    QString savedName;                  // Rename: the other name of the node
    int32_t renamedFromIndex = -1;      // Rename: where the node stood under its old name
    int32_t placedIndex = -1;           // Snapshot: where the change left the node; -1: unmoved
    // Group: the sub-entries whose nodes its undo and its redo select at their end; -1
    // for the sub-entry replayed last.
    int32_t selectedOnUndo = -1;
    int32_t selectedOnRedo = -1;
};

// The undo history of an open package: entries oldest first with a cursor on the
// entry the next undo reverts, and the captions and states of the Undo and Redo
// commands. Lives in memory only. Undo and redo themselves are in UndoReplay.
class TUndoJournal {
  public:
    struct CommandState {
        QString caption;
        bool enabled = false;
    };

    TUndoJournal();
    ~TUndoJournal();
    TUndoJournal(const TUndoJournal&) = delete;
    TUndoJournal& operator=(const TUndoJournal&) = delete;

    // Removes the entries from the limit-th newest on (undone ones count), so that a
    // recording leaves at most limit entries.
    void Trim(int limit);
    // A copy entry of the node's subtree, links copied: a cut, a paste, an added node.
    void RecordCopy(const QString& kind, const TNode* node);
    // Removes the node from its tree into a "Delete Node" entry, links and all.
    void RecordDelete(TNode* node);
    // Moves every child of the recycle bin into an "Empty Recycle bin" entry, leaving the
    // bin empty.
    void RecordEmptyRecycleBin(TNode* recycleBin);
    // Opens a group entry; its sub-entries follow with AddGroupCopy or AddGroupSnapshot.
    // Room for the expected number of them is kept at once: a long group's sub-entries are
    // never moved to a larger place.
    void BeginGroup(const QString& kind, size_t expected = 0);
    // An "Add Node" sub-entry of the open group; nothing without a group.
    void AddGroupCopy(const TNode* node);
    // A snapshot of the node's list, taken before the list changes.
    void RecordSnapshot(const QString& kind, const TNode* node);
    // Where the newest snapshot's node (a replace-all group's newest sub-entry's) stands
    // once its change is applied, for a change that may move the node among its siblings.
    void NotePlaced(const TNode* node);
    // How a snapshot gets its node's list: copied at once, or handed over by the change
    // that follows at once (TNodeTree::SetLinkPath's formerKeeper), which spares a copy.
    enum class SnapshotLinks { Copied, HandedOver };
    // A "Replace Link Path" sub-entry; nothing unless the newest entry is a
    // "Replace All Link Path" group. Gives the node that keeps the list, none without
    // the group.
    TNode* AddGroupSnapshot(const TNode* node, SnapshotLinks links = SnapshotLinks::Copied);
    // The sub-entries of the newest group whose nodes its undo and its redo select, for
    // a group whose sub-entries are not in the order the person asked for the changes.
    void NoteGroupSelection(int onUndo, int onRedo);
    // The node already carries its new name; the old one is kept. oldIndex: where the
    // node stood under its old name.
    void RecordRename(const TNode* node, const QString& oldName, int oldIndex);
    // A move that renamed its node is undone under the new name: the name is not recorded.
    void RecordMove(const QString& kind, const MoveRecord& move);
    // Forgets every entry: the package holds another tree now.
    void Clear();

    int Count() const { return static_cast<int>(entries_.size()); }
    // How many entries are done: those up to the cursor's.
    int Done() const { return cursor_ + 1; }
    const UndoEntry& At(int index) const { return entries_[static_cast<size_t>(index)]; }
    // The entry the next undo reverts, and the one the next redo applies; none when
    // there is nothing to do.
    UndoEntry* EntryToUndo();
    UndoEntry* EntryToRedo();
    // Moves the cursor after an undo or a redo of those entries, with the captions.
    void SteppedBack();
    void SteppedForward();

    const CommandState& UndoCommand() const { return undo_; }
    const CommandState& RedoCommand() const { return redo_; }
    // Told whenever a command's caption or state changes.
    Subscription OnCommandsChanged(std::function<void()> listener) {
        return commandsChanged_.Add(std::move(listener));
    }

  private:
    void DiscardUndone();
    UndoEntry& AddEntry(const QString& kind, UndoEntry::Shape shape);
    TNode* SaveCopy(const TNode* node);
    // Also notes the structure the node was found in, for NotePlaced.
    TNode* SaveSnapshot(const TNode* node, SnapshotLinks links);
    void Free(UndoEntry& entry);
    void SetUndo(const QString& caption, bool enabled);
    void SetRedo(const QString& caption, bool enabled);

    TNodeTree saved_;  // every entry's saved nodes, as roots
    const TNodeTree* snapshotTree_ = nullptr;
    uint64_t snapshotStructure_ = 0;
    std::vector<UndoEntry> entries_;
    // Index of the cursor's entry; -1 once every entry is undone.
    int cursor_ = -1;
    CommandState undo_;
    CommandState redo_;
    Subscribers<> commandsChanged_;
};

// "&Undo(Cut)" right after a recording; "&Undo (Cut)" after an undo or a redo.
QString RecordedCaption(const QString& command, const QString& kind);
QString ReplayedCaption(const QString& command, const QString& kind);

}  // namespace tavlo
