#include "find/FindReplace.h"

#include <utility>

#include "common/PersonInterface.h"
#include "model/CannotFindNode.h"
#include "model/LinkRecord.h"
#include "model/NodeTree.h"
#include "model/TreeUtilities.h"
#include "packages/OpenPackage.h"
#include "undo/UndoJournal.h"
#include "undo/UndoKinds.h"

namespace tavlo {

namespace {

constexpr int kReplaceFirstOccurrence = 2;  // ReplaceByMode's mode

const QString kNodeGone =
    QStringLiteral("The node has been deleted or moved out of the tree since the search.");
const QString kLinkChanged =
    QStringLiteral("The node's link no longer has the path \"%1\" that the search found.");

enum class Check { Write, Same, Empty, Stale };

// The path a row showing shown would get.
QString NewPathFrom(const QString& shown, const ReplaceText& replace) {
    if (replace.mode == MatchMode::AllName) return replace.value;
    return ReplaceByMode(shown, replace.content, replace.value, kReplaceFirstOccurrence);
}

// The path the row shows would become path.
Check CheckRow(const FindRow& row, const QString& shown, const QString& path,
               const TNodeTree& tree) {
    if (path == shown) return Check::Same;
    if (path.isEmpty()) return Check::Empty;
    if (!StaleCause(row, tree).isEmpty()) return Check::Stale;
    return Check::Write;
}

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

void Tell(const QString& text) {
    Person().Tell(text, PersonInterface::Icon::Error);
}

// The link becomes a local one with the path; a new first link may move the node.
void WritePath(FindRows& rows, FindRow& row, const QString& path, TNodeTree& tree) {
    TNode* node = row.node.Get();
    const LinkFields link = node->LinkAt(row.link);
    if (link.kind == LinkKind::LocalOrLan) {
        tree.SetLinkPath(node, row.link, path);
    } else {
        tree.ReplaceLink(node, row.link, {LinkKind::LocalOrLan, path, link.description.toString()});
        if (row.link == 0) tree.PlaceInOrder(node);
    }
    rows.SetLinkPath(row, path);
}

}  // namespace

QString ShownLinkPath(const FindRow& row) {
    return row.LinkPath() == QUtf8StringView("0") ? QString() : row.LinkPath().toString();
}

QString NewLinkPath(const FindRow& row, const ReplaceText& replace) {
    return NewPathFrom(ShownLinkPath(row), replace);
}

QString StaleCause(const FindRow& row, const TNodeTree& tree) {
    const TNode* node = row.node.Get();
    if (!node || node->Tree() != &tree) return kNodeGone;
    if (row.HasLink() && (row.link >= node->LinkCount() ||
                          !QAnyStringView::equal(node->LinkAt(row.link).path, row.LinkPath())))
        return kLinkChanged.arg(row.LinkPath().toString());
    return {};
}

bool ReplaceRow(FindRows& rows, size_t index, const ReplaceText& replace, OpenPackage& package,
                TUndoJournal* journal) {
    FindRow& row = rows[index];
    if (!row.HasLink()) return false;
    const QString shown = ShownLinkPath(row);
    const QString path = NewPathFrom(shown, replace);
    TNodeTree& tree = package.Tree();
    switch (CheckRow(row, shown, path, tree)) {
        case Check::Same:
            return false;
        case Check::Empty:
            Tell(EmptiedText(row, 0));
            return false;
        case Check::Stale:
            Tell(StaleText(row, tree, 0));
            return false;
        case Check::Write:
            break;
    }
    BusyCursor busy;
    TNode* node = row.node.Get();
    if (journal) journal->RecordSnapshot(UndoKind::ReplaceLinkPath, node);
    package.SetModified(true);
    WritePath(rows, row, path, tree);
    if (journal) journal->NotePlaced(node);
    return true;
}

ReplaceAllOutcome ReplaceAll(FindRows& rows, const ReplaceText& replace, OpenPackage& package,
                             TUndoJournal* journal) {
    BusyCursor busy;
    SteppedReplaceAll replacing(rows, replace, package, journal);
    replacing.Continue(SteppedReplaceAll::Clock::time_point::max());
    return replacing.Outcome();
}

SteppedReplaceAll::SteppedReplaceAll(FindRows& rows, ReplaceText replace, OpenPackage& package,
                                     TUndoJournal* journal)
    : rows_(rows), replace_(std::move(replace)), package_(package), journal_(journal) {}

bool SteppedReplaceAll::Continue(Clock::time_point until) {
    // The clock is read every few links looked at, each about a microsecond's work; a
    // row without a link costs next to nothing.
    constexpr int kLinksBetweenClocks = 256;
    int links = 0;
    for (; next_ < rows_.size(); ++next_) {
        if (!Step(rows_[next_]) || ++links < kLinksBetweenClocks) continue;
        links = 0;
        if (Clock::now() >= until) {
            ++next_;
            return false;
        }
    }
    if (!std::exchange(told_, true)) {
        TNodeTree& tree = package_.Tree();
        if (firstEmptied_) Tell(EmptiedText(*firstEmptied_, outcome_.emptied - 1));
        if (firstStale_) Tell(StaleText(*firstStale_, tree, outcome_.stale - 1));
    }
    return true;
}

int SteppedReplaceAll::Percent() const {
    return rows_.empty() ? 100 : static_cast<int>(next_ * 100 / rows_.size());
}

bool SteppedReplaceAll::Step(FindRow& row) {
    if (!row.HasLink()) return false;
    TNodeTree& tree = package_.Tree();
    const QString shown = ShownLinkPath(row);
    const QString path = NewPathFrom(shown, replace_);
    switch (CheckRow(row, shown, path, tree)) {
        case Check::Same:
            return true;
        case Check::Empty:
            if (outcome_.emptied++ == 0) firstEmptied_ = &row;
            return true;
        case Check::Stale:
            if (outcome_.stale++ == 0) firstStale_ = &row;
            return true;
        case Check::Write:
            break;
    }
    TNode* node = row.node.Get();
    if (journal_) {
        if (outcome_.replaced == 0) journal_->BeginGroup(UndoKind::ReplaceAllLinkPaths);
        journal_->AddGroupSnapshot(node);
    }
    if (outcome_.replaced++ == 0) package_.SetModified(true);
    WritePath(rows_, row, path, tree);
    if (journal_) journal_->NotePlaced(node);
    return true;
}

}  // namespace tavlo
