/*
 * Replaces text in the link paths of find results, for one row or for the whole list in time
 * slices. Both routes work out the new path from the path the row shows, then sort the row into
 * written, unchanged, emptied or stale before touching the tree. A write takes its undo snapshot
 * first, changes the link, copies the stored path back into the row and then notes where the node
 * ended up. The sliced run adds up its outcome as it goes and words its messages only after the
 * last row.
 */
#include "find/FindReplace.h"

#include <algorithm>
#include <utility>

#include "common/TextPieces.h"
#include "model/CannotFindNode.h"
#include "model/LinkRecord.h"
#include "model/NodePaths.h"
#include "model/NodeTree.h"
#include "model/SubtreeCopies.h"
#include "model/UndoJournal.h"
#include "model/UndoKinds.h"
#include "packages/OpenPackage.h"

namespace tavlo {

namespace {

constexpr int kReplaceFirstOccurrence = 2;  // ReplaceByMode's mode

const QString kNodeGone =
    QStringLiteral("The node has been deleted or moved out of the tree since the search.");
const QString kLinkChanged =
    QStringLiteral("The node's link no longer has the path \"%1\" that the search found.");

// What is to happen to a row: only Write changes the tree, Same passes silently, and Empty and
// Stale are reported to the caller.
enum class Check { Write, Same, Empty, Stale };

// The path a row showing shown would get.
QString NewPathFrom(const QString& shown, const ReplaceText& replace) {
    if (replace.mode == MatchMode::AllName) return replace.value;
    return ReplaceByMode(shown, replace.content, replace.value, kReplaceFirstOccurrence);
}

bool IsAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

// The path the row shows would become path.
Check CheckRow(const FindRow& row, QAnyStringView shown, QAnyStringView path,
               const TNodeTree& tree) {
    // The order decides what gets reported: a row the replacement would not alter counts as Same
    // even when it is out of date, and an emptied path counts as Empty before staleness is looked
    // at. The tree is consulted only for rows that would really be written.
    if (QAnyStringView::equal(path, shown)) return Check::Same;
    if (path.isEmpty()) return Check::Empty;
    if (!StaleCause(row, tree).isEmpty()) return Check::Stale;
    return Check::Write;
}

// Here more is the number of further rows with the same trouble, beyond the one named; 0 leaves
// the second sentence out.
QString EmptiedText(const FindRow& row, int more) {
    QString text = QStringLiteral("A link path cannot be empty: the replacement was not made.\n") +
                   NodePath(row.node.Get()) + QStringLiteral(": ") + row.LinkPath().toString();
    if (more > 0) text += QStringLiteral("\n%1 more links were left as they were.").arg(more);
    return text;
}

QString StaleText(const FindRow& row, const TNodeTree& tree, int more) {
    QString text = CannotFindNodeText(NodePath(row.node.Get())) + u'\n' + StaleCause(row, tree);
    if (more > 0)
        text += QStringLiteral(
                    "\n%1 more rows of the result list are out of date and were left "
                    "as they were; search again to see the tree as it is.")
                    .arg(more);
    return text;
}

}  // namespace

// NewPathFrom on the UTF-8 a row keeps, without a conversion, for an ASCII content and
// path: there, matching ignoring case is matching ASCII letters ignoring case, which
// leaves out any other character whose case-folding would meet the content.
class Utf8PathReplacer {
  public:
    explicit Utf8PathReplacer(const ReplaceText& replace)
        : allName_(replace.mode == MatchMode::AllName),
          content_(replace.content.toUtf8()),
          value_(replace.value.toUtf8()) {}

    // The new path in out; false when this path needs the QString route.
    bool NewPath(QByteArrayView shown, std::string& out) const {
        // The caller's string is reused from row to row, so it is emptied but keeps its capacity.
        // Only the content and the shown path must be ASCII, since only they are compared; the
        // value is inserted as it is and may hold any UTF-8.
        out.clear();
        if (allName_) {
            out.append(value_.constData(), size_t(value_.size()));
            return true;
        }
        if (!IsAscii(content_) || !IsAscii(shown)) return false;
        // An empty content counts as not found, because std::search would report a match at
        // position 0 and the value would be put in front of every path.
        const qsizetype at = content_.isEmpty() ? -1 : IndexOf(shown);
        if (at < 0) {
            out.append(shown.data(), size_t(shown.size()));
            return true;
        }
        out.append(shown.data(), size_t(at));
        out.append(value_.constData(), size_t(value_.size()));
        // With content "old", value "new" and shown "C:/OLD/old.txt", at is 3 and after is 6,
        // giving "C:/new/old.txt": only the first occurrence is replaced, and the rest is copied
        // with its case unchanged.
        const qsizetype after = at + content_.size();
        out.append(shown.data() + after, size_t(shown.size() - after));
        return true;
    }

  private:
    qsizetype IndexOf(QByteArrayView shown) const {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        const auto found = std::search(shown.begin(), shown.end(), content_.begin(), content_.end(),
                                       [&](char a, char b) { return lower(a) == lower(b); });
        return found == shown.end() ? -1 : found - shown.begin();
    }

    const bool allName_;
    const QByteArray content_;
    const QByteArray value_;
};

namespace {

// The bytes of the path a row shows: none for a path "0".
QByteArrayView ShownBytes(const FindRow& row) {
    // Must agree with ShownLinkPath, or the two routes in Step would treat the same row
    // differently. With "0" shown as empty, a whole-path replacement by an empty value is Same
    // rather than Empty.
    const QUtf8StringView path = row.LinkPath();
    if (path == QUtf8StringView("0")) return {};
    return {reinterpret_cast<const char*>(path.data()), path.size()};
}

// The link becomes a local one with the path; a new first link may move the node.
// formerKeeper, when given, is a snapshot that still lacks the node's list as it was.
void WritePath(FindRows& rows, FindRow& row, QAnyStringView path, TNodeTree& tree,
               TNode* formerKeeper = nullptr) {
    TNode* node = row.node.Get();
    const LinkFields link = node->LinkAt(row.link);
    if (link.kind == LinkKind::LocalOrLan) {
        tree.SetLinkPath(node, row.link, path, formerKeeper);
    } else {
        // The snapshot must get its copy of the link list before ReplaceLink changes the node. In
        // the other branch SetLinkPath is handed the keeper instead.
        if (formerKeeper) CopyLinkList(node, formerKeeper);
        // The kind changes to local while the description is carried over from the old link.
        tree.ReplaceLink(node, row.link,
                         {LinkKind::LocalOrLan, path.toString(), link.description.toString()});
        if (row.link == 0) tree.PlaceInOrder(node);
    }
    // As the node keeps it: a packed path is taken over without a conversion.
    rows.SetLinkPath(row, node->LinkPathAt(row.link));
}

}  // namespace

QString ShownLinkPath(const FindRow& row) {
    return row.LinkPath() == QUtf8StringView("0") ? QString() : row.LinkPath().toString();
}

// Works on the shown path, so a stored "0" is replaced as if it were empty.
QString NewLinkPath(const FindRow& row, const ReplaceText& replace) {
    return NewPathFrom(ShownLinkPath(row), replace);
}

// An empty result means the row is current. The comparison uses the stored path, not the shown
// one, so a row holding "0" matches a link that still holds "0". The index is tested against the
// link count first, as links may have been removed since the search.
QString StaleCause(const FindRow& row, const TNodeTree& tree) {
    const TNode* node = row.node.Get();
    if (!node || node->Tree() != &tree) return kNodeGone;
    if (row.HasLink() && (row.link >= node->LinkCount() ||
                          !QAnyStringView::equal(node->LinkPathAt(row.link), row.LinkPath())))
        return kLinkChanged.arg(row.LinkPath().toString());
    return {};
}

// Gives true when the path was written, false when there was nothing to change, and a failure with
// the text to show when the path would become empty or the row is out of date. Nothing is modified
// in the last three cases.
Outcome<bool> ReplaceRow(FindRows& rows, size_t index, const ReplaceText& replace,
                         OpenPackage& package, TUndoJournal* journal) {
    FindRow& row = rows[index];
    if (!row.HasLink()) return false;
    const QString shown = ShownLinkPath(row);
    const QString path = NewPathFrom(shown, replace);
    TNodeTree& tree = package.Tree();
    switch (CheckRow(row, shown, path, tree)) {
        case Check::Same:
            return false;
        case Check::Empty:
            return Failure{EmptiedText(row, 0)};
        case Check::Stale:
            return Failure{StaleText(row, tree, 0)};
        case Check::Write:
            break;
    }
    TNode* node = row.node.Get();
    // The snapshot has to hold the old path, so it precedes the write; NotePlaced follows it
    // because WritePath may move the node.
    if (journal) journal->RecordSnapshot(UndoKind::ReplaceLinkPath, node);
    package.SetModified(true);
    WritePath(rows, row, path, tree);
    if (journal) journal->NotePlaced(node);
    return true;
}

ReplaceAllOutcome ReplaceAll(FindRows& rows, const ReplaceText& replace, OpenPackage& package,
                             TUndoJournal* journal) {
    SteppedReplaceAll replacing(rows, replace, package, journal);
    // A limit that never comes makes one call run through every row, so the outcome is complete
    // when it is read.
    replacing.Continue(SteppedReplaceAll::Clock::time_point::max());
    return replacing.Outcome();
}

SteppedReplaceAll::SteppedReplaceAll(FindRows& rows, ReplaceText replace, OpenPackage& package,
                                     TUndoJournal* journal)
    : rows_(rows),
      replace_(std::move(replace)),
      package_(package),
      journal_(journal),
      places_(rows.PlacesOfStoredRows()),
      utf8Replacer_(std::make_unique<Utf8PathReplacer>(replace_)) {}

SteppedReplaceAll::~SteppedReplaceAll() = default;

// Gives false when the time is up and true when every row is done; calling it again after that
// repeats nothing. At least 256 rows with links are handled per call, if that many are left, even
// when the limit has already passed. Rows must not be added or removed between calls, since next_
// carries on as an index into them.
bool SteppedReplaceAll::Continue(Clock::time_point until) {
    // The clock is read every few links looked at, each about a microsecond's work; a
    // row without a link costs next to nothing.
    constexpr int kLinksBetweenClocks = 256;
    int links = 0;
    for (; next_ < rows_.size(); ++next_) {
        // Rows are worked through in stored order, while place is the row's position in the list;
        // without a table of places the two are the same.
        const size_t place = places_.empty() ? next_ : places_[next_];
        if (!Step(rows_.StoredRow(next_), place) || ++links < kLinksBetweenClocks) continue;
        links = 0;
        if (Clock::now() >= until) {
            // Returning skips the loop's own increment, so the row just handled is stepped over
            // here; otherwise it would be handled twice.
            ++next_;
            return false;
        }
    }
    if (!std::exchange(finished_, true)) Finish();
    return true;
}

// Each message names the first affected row in list order and counts the others: with 3 emptied
// rows it names one and speaks of 2 more.
void SteppedReplaceAll::Finish() {
    if (journal_ && outcome_.replaced > 0)
        journal_->NoteGroupSelection(firstChangedEntry_, lastChangedEntry_);
    TNodeTree& tree = package_.Tree();
    if (firstEmptied_.row)
        outcome_.leftAlone.push_back({EmptiedText(*firstEmptied_.row, outcome_.emptied - 1)});
    if (firstStale_.row)
        outcome_.leftAlone.push_back({StaleText(*firstStale_.row, tree, outcome_.stale - 1)});
}

int SteppedReplaceAll::Percent() const {
    // Counts rows passed, with or without a link: 50 of 200 gives 25. An empty list is 100, which
    // also avoids dividing by zero.
    return rows_.empty() ? 100 : static_cast<int>(next_ * 100 / rows_.size());
}

// Keeps the row with the lowest place seen so far and tells whether it was taken, so that the
// caller can record what belongs to it. The row is held by pointer and must stay where it is until
// Finish.
bool SteppedReplaceAll::PlacedRow::KeepFirst(const FindRow& other, size_t otherPlace) {
    if (row && place <= otherPlace) return false;
    row = &other;
    place = otherPlace;
    return true;
}

bool SteppedReplaceAll::PlacedRow::KeepLast(const FindRow& other, size_t otherPlace) {
    if (row && place >= otherPlace) return false;
    row = &other;
    place = otherPlace;
    return true;
}

// Tells whether the row has a link, which is what Continue counts towards its next look at the
// clock, not whether anything was written.
bool SteppedReplaceAll::Step(FindRow& row, size_t place) {
    if (!row.HasLink()) return false;
    TNodeTree& tree = package_.Tree();
    const QByteArrayView shownBytes = ShownBytes(row);
    // These outlive the branches below because shown and path are only views: into the two strings
    // on the QString route, into the row and newPath_ on the other. newPath_ is overwritten by the
    // next step.
    QString shownText, pathText;
    QAnyStringView shown, path;
    if (utf8Replacer_->NewPath(shownBytes, newPath_)) {
        shown = QUtf8StringView(shownBytes);
        path = QUtf8StringView(newPath_);
    } else {
        shownText = ShownLinkPath(row);
        pathText = NewPathFrom(shownText, replace_);
        shown = shownText;
        path = pathText;
    }
    switch (CheckRow(row, shown, path, tree)) {
        case Check::Same:
            return true;
        case Check::Empty:
            ++outcome_.emptied;
            firstEmptied_.KeepFirst(row, place);
            return true;
        case Check::Stale:
            ++outcome_.stale;
            firstStale_.KeepFirst(row, place);
            return true;
        case Check::Write:
            break;
    }
    TNode* node = row.node.Get();
    TNode* snapshot = nullptr;
    if (journal_) {
        // The group is opened at the first write, so a run that changes nothing leaves none in the
        // journal. The rows still to come, this one included, are the most entries it can get.
        if (outcome_.replaced == 0)
            journal_->BeginGroup(UndoKind::ReplaceAllLinkPaths, rows_.size() - next_);
        snapshot = journal_->AddGroupSnapshot(node, TUndoJournal::SnapshotLinks::HandedOver);
    }
    // Before it is increased, replaced is the index of this row's entry in the group. If rows at
    // places 7, 2 and 9 are written in that order, the first changed entry is 1 and the last is 2.
    if (firstChanged_.KeepFirst(row, place)) firstChangedEntry_ = outcome_.replaced;
    if (lastChanged_.KeepLast(row, place)) lastChangedEntry_ = outcome_.replaced;
    if (outcome_.replaced++ == 0) package_.SetModified(true);
    WritePath(rows_, row, path, tree, snapshot);
    if (journal_) journal_->NotePlaced(node);
    return true;
}

}  // namespace tavlo
