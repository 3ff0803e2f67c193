#pragma once

#include <QString>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "common/Outcome.h"
#include "find/FindSearch.h"

namespace tavlo {

class OpenPackage;
class TNodeTree;
class TUndoJournal;
class Utf8PathReplacer;

// What a replace puts in place of what.
struct ReplaceText {
    MatchMode mode = MatchMode::AnyPart;
    QString content;  // the text replaced ("Any Part of Name")
    QString value;    // the text put in
};

// The link path a row shows: empty for a path "0", which stands for none.
QString ShownLinkPath(const FindRow& row);
// The path the row's link would get: the value for "All Name"; for "Any Part of Name"
// the shown path with the first occurrence of the content, found ignoring case, replaced
// by the value (unchanged when the content is empty or absent).
QString NewLinkPath(const FindRow& row, const ReplaceText& replace);
// Why the row may not be written any more, or empty text when it may: its node has
// left the tree (deleted for good, cut, or undone), or the link at its position no
// longer has the path the search found.
QString StaleCause(const FindRow& row, const TNodeTree& tree);

// Replaces the link path of one of the rows: a "Replace Link Path" entry in the journal (none
// for tavlo-cli, which keeps no history), the link becomes a "Local OR LAN" one with the
// new path, the node moves to its place among its siblings, the package is modified and
// the row shows the new path. A row without link, or whose path would stay the same,
// changes nothing; one whose path would become empty or that is stale is left alone, and
// the failure says why. True when the link changed.
Outcome<bool> ReplaceRow(FindRows& rows, size_t row, const ReplaceText& replace,
                         OpenPackage& package, TUndoJournal* journal);

struct ReplaceAllOutcome {
    int replaced = 0;
    int stale = 0;    // left alone
    int emptied = 0;  // would have become empty: left alone
    // Why rows were left alone, for the caller to tell: one failure for the rows that
    // would have become empty, then one for the stale rows, each naming the first such
    // row in the list and counting the others.
    std::vector<Failure> leftAlone;
};
// ReplaceRow for every row in turn, under one "Replace All Link Path" entry opened at
// the first change, with a "Replace Link Path" sub-entry per changed link. Stale rows
// and rows whose path would become empty are reported once, together, at the end.
ReplaceAllOutcome ReplaceAll(FindRows& rows, const ReplaceText& replace, OpenPackage& package,
                             TUndoJournal* journal);

// ReplaceAll a slice of the rows at a time, for a window that lets its events run between
// the slices. The rows, the package and the journal must outlive it, and nothing else may
// record in the journal before it ends.
//
// The rows are visited in the order they were stored, the tree order of a search, rather
// than in their list order: a list sorted by name would reach a million nodes all over
// memory. As a search names each link once, no row's outcome depends on the order; what
// does is kept by the list order: the rows told about are the first ones in the list, and
// undo and redo select the node of the first and the last row changed in the list.
class SteppedReplaceAll {
  public:
    using Clock = std::chrono::steady_clock;

    SteppedReplaceAll(FindRows& rows, ReplaceText replace, OpenPackage& package,
                      TUndoJournal* journal);
    ~SteppedReplaceAll();
    // Goes on until every row is done, true then (the outcome then says why rows were left
    // alone), or until the time is past.
    bool Continue(Clock::time_point until);
    // The share of the rows done, 0 to 100.
    int Percent() const;
    const ReplaceAllOutcome& Outcome() const { return outcome_; }

  private:
    // A row of the list, with its place there.
    struct PlacedRow {
        const FindRow* row = nullptr;
        size_t place = 0;
        // Keeps the row when it stands before the one kept; true then.
        bool KeepFirst(const FindRow& other, size_t otherPlace);
        bool KeepLast(const FindRow& other, size_t otherPlace);
    };

    // True when the row had a link to look at.
    bool Step(FindRow& row, size_t place);
    void Finish();

    FindRows& rows_;
    const ReplaceText replace_;
    OpenPackage& package_;
    TUndoJournal* journal_;
    const std::vector<uint32_t> places_;  // of the stored rows; none for the stored order
    const std::unique_ptr<const Utf8PathReplacer> utf8Replacer_;
    std::string newPath_;  // the path of the row at hand, reused from row to row
    size_t next_ = 0;      // the next stored row
    bool finished_ = false;
    ReplaceAllOutcome outcome_;
    PlacedRow firstStale_;
    PlacedRow firstEmptied_;
    // The rows changed first and last in the list, and their sub-entries in the journal.
    PlacedRow firstChanged_;
    PlacedRow lastChanged_;
    int firstChangedEntry_ = 0;
    int lastChangedEntry_ = 0;
};

}  // namespace tavlo
