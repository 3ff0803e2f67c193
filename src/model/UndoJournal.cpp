/*
 * Keeps the undo history as a list of entries with a cursor on the newest one that is done.
 * Recording first drops the undone entries behind the cursor, then appends an entry that becomes
 * the cursor's, then sets the Undo caption. Subtrees and link lists an entry needs are kept as
 * roots of one tree, saved_, and entries hold plain pointers into it, so dropping an entry also
 * means removing its nodes there. Nothing is replayed here: a replay asks for the entry at the
 * cursor and afterwards reports the step, which moves the cursor and renews both captions.
 */
#include "model/UndoJournal.h"

#include <algorithm>

#include "model/SubtreeCopies.h"
#include "model/UndoKinds.h"

namespace tavlo {

namespace {

const QString kUndo = QStringLiteral("&Undo");
const QString kRedo = QStringLiteral("&Redo");

// The node must still be in its tree when this is called, because both indices are read from that
// tree.
PositionRecord PositionOf(const TNode* node) {
    const TNodeTree& tree = *node->Tree();
    return {tree.AbsoluteIndex(node), tree.AbsoluteIndex(node->Parent())};
}

// A snapshot's undo and redo find the node by its own index alone.
PositionRecord SnapshotPositionOf(const TNode* node) {
    return {.NodeIndex = node->Tree()->AbsoluteIndex(node)};
}

}  // namespace

QString RecordedCaption(const QString& command, const QString& kind) {
    return command + u'(' + kind + u')';
}

QString ReplayedCaption(const QString& command, const QString& kind) {
    return command + QStringLiteral(" (") + kind + u')';
}

TUndoJournal::TUndoJournal() : undo_{kUndo, false}, redo_{kRedo, false} {}

TUndoJournal::~TUndoJournal() = default;

// Makes room for the entry about to be recorded: with a limit of 100 and 100 entries, one goes and
// 99 stay, and the recording brings them back to 100. The limit must be at least 1, so that no
// more entries are removed than there are.
void TUndoJournal::Trim(int limit) {
    const int removed = Count() - limit + 1;
    if (removed <= 0) return;
    for (int i = 0; i < removed; ++i) Free(entries_[static_cast<size_t>(i)]);
    entries_.erase(entries_.begin(), entries_.begin() + removed);
    // A cursor on a removed entry leaves only undone entries, which the recording discards.
    cursor_ = std::max(cursor_ - removed, -1);
}

// With four entries and the cursor on 1, entries 2 and 3 go. Their saved nodes are freed first,
// since erasing an entry drops only its pointers.
void TUndoJournal::DiscardUndone() {
    for (int i = cursor_ + 1; i < Count(); ++i) Free(entries_[static_cast<size_t>(i)]);
    entries_.erase(entries_.begin() + (cursor_ + 1), entries_.end());
    SetRedo(kRedo, false);
}

// The returned reference points into entries_ and holds only until the next entry is added. The
// Undo caption is left to the caller.
UndoEntry& TUndoJournal::AddEntry(const QString& kind, UndoEntry::Shape shape) {
    DiscardUndone();
    UndoEntry& entry = entries_.emplace_back(kind, shape);
    cursor_ = Count() - 1;
    return entry;
}

TNode* TUndoJournal::SaveCopy(const TNode* node) {
    return CopySubtree(node, nullptr, true, CopyPosition::Last, saved_);
}

// The tree and its structure version are noted for the latest snapshot only, so NotePlaced has to
// come before another snapshot is taken. With HandedOver the saved node starts without a list, and
// the change that follows must supply it.
TNode* TUndoJournal::SaveSnapshot(const TNode* node, SnapshotLinks links) {
    snapshotTree_ = node->Tree();
    snapshotStructure_ = snapshotTree_->StructureVersion();
    TNode* saved = saved_.Insert(nullptr, -1, node->Utf8Text());
    if (links == SnapshotLinks::Copied && node->HasLinkList()) CopyLinkList(node, saved);
    return saved;
}

void TUndoJournal::RecordCopy(const QString& kind, const TNode* node) {
    UndoEntry& entry = AddEntry(kind, UndoEntry::Shape::Copy);
    entry.position = PositionOf(node);
    entry.saved.push_back(SaveCopy(node));
    SetUndo(RecordedCaption(kUndo, kind), true);
}

void TUndoJournal::RecordDelete(TNode* node) {
    UndoEntry& entry = AddEntry(UndoKind::DeleteNode, UndoEntry::Shape::Copy);
    // The position is read before Take, which removes the node from the tree that the indices
    // refer to.
    entry.position = PositionOf(node);
    entry.saved.push_back(saved_.Adopt(nullptr, -1, node->Tree()->Take(node)));
    SetUndo(RecordedCaption(kUndo, entry.name), true);
}

void TUndoJournal::RecordEmptyRecycleBin(TNode* recycleBin) {
    UndoEntry& entry = AddEntry(UndoKind::EmptyRecycleBin, UndoEntry::Shape::EmptyRecycleBin);
    TNodeTree& tree = *recycleBin->Tree();
    // From the last child on, so that no list closes up behind each removal.
    for (int row = recycleBin->ChildCount() - 1; row >= 0; --row)
        entry.saved.push_back(saved_.Adopt(nullptr, -1, tree.Take(recycleBin->Child(row))));
    // Children A, B, C were taken as C, B, A; reversing restores the order of their rows.
    std::reverse(entry.saved.begin(), entry.saved.end());
    SetUndo(RecordedCaption(kUndo, entry.name), true);
}

void TUndoJournal::BeginGroup(const QString& kind, size_t expected) {
    AddEntry(kind, UndoEntry::Shape::Group).subEntries.reserve(expected);
    commandsChanged_.Tell();
}

// The whole group is one step for the cursor, so a sub-entry is appended without moving it.
void TUndoJournal::AddGroupCopy(const TNode* node) {
    if (entries_.empty() || entries_.back().shape != UndoEntry::Shape::Group) return;
    UndoEntry& group = entries_.back();
    UndoEntry& sub = group.subEntries.emplace_back(UndoKind::AddNode, UndoEntry::Shape::Copy);
    sub.position = PositionOf(node);
    sub.saved.push_back(SaveCopy(node));
    SetUndo(RecordedCaption(kUndo, group.name), true);
}

void TUndoJournal::RecordSnapshot(const QString& kind, const TNode* node) {
    UndoEntry& entry = AddEntry(kind, UndoEntry::Shape::Snapshot);
    entry.position = SnapshotPositionOf(node);
    entry.saved.push_back(SaveSnapshot(node, SnapshotLinks::Copied));
    SetUndo(RecordedCaption(kUndo, kind), true);
}

void TUndoJournal::NotePlaced(const TNode* node) {
    if (entries_.empty()) return;
    UndoEntry* newest = &entries_.back();
    // In a replace-all group, the newest snapshot is the group's last sub-entry.
    if (newest->name == UndoKind::ReplaceAllLinkPaths && !newest->subEntries.empty())
        newest = &newest->subEntries.back();
    if (newest->shape != UndoEntry::Shape::Snapshot) return;
    // A change that moved no node left this one where the snapshot found it.
    const TNodeTree& tree = *node->Tree();
    // An unchanged structure version means the recorded index still holds, which spares computing
    // it again for each change of a long group.
    newest->placedIndex = &tree == snapshotTree_ && tree.StructureVersion() == snapshotStructure_
                              ? newest->position.NodeIndex
                              : tree.AbsoluteIndex(node);
}

// The returned node belongs to saved_ and goes when its entry is freed, so the caller must not
// keep it beyond that.
TNode* TUndoJournal::AddGroupSnapshot(const TNode* node, SnapshotLinks links) {
    if (entries_.empty() || entries_.back().name != UndoKind::ReplaceAllLinkPaths) return nullptr;
    UndoEntry& group = entries_.back();
    UndoEntry& sub =
        group.subEntries.emplace_back(UndoKind::ReplaceLinkPath, UndoEntry::Shape::Snapshot);
    sub.position = SnapshotPositionOf(node);
    TNode* saved = sub.saved.emplace_back(SaveSnapshot(node, links));
    // The caption names the group: a million sub-entries need it made once.
    if (group.subEntries.size() == 1) SetUndo(RecordedCaption(kUndo, group.name), true);
    return saved;
}

void TUndoJournal::NoteGroupSelection(int onUndo, int onRedo) {
    if (entries_.empty() || entries_.back().shape != UndoEntry::Shape::Group) return;
    entries_.back().selectedOnUndo = onUndo;
    entries_.back().selectedOnRedo = onRedo;
}

// Since the node already has its new name, the position describes where it stands now, while
// oldIndex tells where it stood before; the two differ when the rename moved it.
void TUndoJournal::RecordRename(const TNode* node, const QString& oldName, int oldIndex) {
    UndoEntry& entry = AddEntry(UndoKind::Rename, UndoEntry::Shape::Rename);
    entry.position = PositionOf(node);
    entry.savedName = oldName;
    entry.renamedFromIndex = oldIndex;
    SetUndo(RecordedCaption(kUndo, entry.name), true);
}

void TUndoJournal::RecordMove(const QString& kind, const MoveRecord& move) {
    UndoEntry& entry = AddEntry(kind, UndoEntry::Shape::Move);
    entry.move = move;
    SetUndo(RecordedCaption(kUndo, kind), true);
}

// Clearing saved_ removes the saved nodes of all entries at once, so they need not be freed one by
// one. Both states are set directly so that listeners are told once, when everything is
// consistent.
void TUndoJournal::Clear() {
    entries_.clear();
    saved_.Clear();
    cursor_ = -1;
    undo_ = {kUndo, false};
    redo_ = {kRedo, false};
    commandsChanged_.Tell();
}

// The pointer leads into entries_, so it must not be used after another recording, trim or clear.
UndoEntry* TUndoJournal::EntryToUndo() {
    return cursor_ >= 0 ? &entries_[static_cast<size_t>(cursor_)] : nullptr;
}

// With the cursor at -1 and entries present, this is the oldest entry, index 0.
UndoEntry* TUndoJournal::EntryToRedo() {
    return cursor_ + 1 < Count() ? &entries_[static_cast<size_t>(cursor_ + 1)] : nullptr;
}

// The Redo caption is taken from the entry just undone, before the cursor leaves it. With entries
// A and B and the cursor on B, Redo then names B and Undo names A.
void TUndoJournal::SteppedBack() {
    if (!EntryToUndo()) return;
    redo_ = {ReplayedCaption(kRedo, entries_[static_cast<size_t>(cursor_)].name), true};
    --cursor_;
    if (cursor_ >= 0)
        undo_ = {ReplayedCaption(kUndo, entries_[static_cast<size_t>(cursor_)].name), true};
    else
        undo_ = {kUndo, false};
    commandsChanged_.Tell();
}

void TUndoJournal::SteppedForward() {
    if (!EntryToRedo()) return;
    ++cursor_;
    undo_ = {ReplayedCaption(kUndo, entries_[static_cast<size_t>(cursor_)].name), true};
    // The cursor has already moved, so this looks at the entry after the one just redone.
    if (const UndoEntry* newer = EntryToRedo())
        redo_ = {ReplayedCaption(kRedo, newer->name), true};
    else
        redo_ = {kRedo, false};
    commandsChanged_.Tell();
}

// Groups keep their saved nodes in their sub-entries, so those are freed in turn. Emptying the
// lists leaves no pointers to removed nodes behind.
void TUndoJournal::Free(UndoEntry& entry) {
    for (TNode* node : entry.saved) saved_.Remove(node);
    entry.saved.clear();
    for (UndoEntry& sub : entry.subEntries) Free(sub);
    entry.subEntries.clear();
}

void TUndoJournal::SetUndo(const QString& caption, bool enabled) {
    undo_ = {caption, enabled};
    commandsChanged_.Tell();
}

void TUndoJournal::SetRedo(const QString& caption, bool enabled) {
    redo_ = {caption, enabled};
    commandsChanged_.Tell();
}

}  // namespace tavlo
