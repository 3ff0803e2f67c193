/*
 * Writes new link paths into the nodes that a search's rows point to. For each row the new path is
 * worked out, CheckRow decides whether it may be written, and WritePath changes the link and then
 * the row. With a journal, a snapshot is taken before the write and the node's place noted after
 * it. ReplaceRow reports a refusal at once, while ReplaceAll counts refusals and reports them
 * after its loop.
 */
#include "find/FindReplace.h"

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

// The order decides what the user hears. An unchanged path comes first, so such a row stays silent
// even when it is stale or its shown path is already empty. An empty new path is reported as such
// before staleness is looked at.
Check CheckRow(const FindRow& row, const QString& path, const TNodeTree& tree) {
    if (path == ShownLinkPath(row)) return Check::Same;
    if (path.isEmpty()) return Check::Empty;
    if (!StaleCause(row, tree).isEmpty()) return Check::Stale;
    return Check::Write;
}

// Here more counts the refused rows besides the one named: with three emptied rows, ReplaceAll
// passes 2.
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
    // A local link needs just its path changed. Another kind has its whole record replaced, with
    // the description carried over, because the kind changes too.
    if (link.kind == LinkKind::LocalOrLan) {
        tree.SetLinkPath(node, row.link, path);
    } else {
        tree.ReplaceLink(node, row.link, {LinkKind::LocalOrLan, path, link.description.toString()});
        if (row.link == 0) tree.PlaceInOrder(node);
    }
    // Keeps the row current: StaleCause compares the row's path with the link's, so without this
    // the row would count as stale at the next replace.
    rows.SetLinkPath(row, path);
}

}  // namespace

QString ShownLinkPath(const FindRow& row) {
    return row.LinkPath() == QUtf8StringView("0") ? QString() : row.LinkPath().toString();
}

QString NewLinkPath(const FindRow& row, const ReplaceText& replace) {
    if (replace.mode == MatchMode::AllName) return replace.value;
    // With content "docs" and value "new", "C:\Docs\docs.txt" becomes "C:\new\docs.txt": the first
    // match is replaced whatever its case, and the second stays.
    return ReplaceByMode(ShownLinkPath(row), replace.content, replace.value,
                         kReplaceFirstOccurrence);
}

QString StaleCause(const FindRow& row, const TNodeTree& tree) {
    const TNode* node = row.node.Get();
    if (!node || node->Tree() != &tree) return kNodeGone;
    // The count is tested first so that LinkAt is not asked for a position that no longer exists.
    // A row without a link needs only its node to be in the tree.
    if (row.HasLink() && (row.link >= node->LinkCount() ||
                          !QAnyStringView::equal(node->LinkAt(row.link).path, row.LinkPath())))
        return kLinkChanged.arg(row.LinkPath().toString());
    return {};
}

// The index must be that of an existing row; it is not checked here. All refusals return before
// the journal, the package or the tree is touched.
bool ReplaceRow(FindRows& rows, size_t index, const ReplaceText& replace, OpenPackage& package,
                TUndoJournal* journal) {
    FindRow& row = rows[index];
    if (!row.HasLink()) return false;
    const QString path = NewLinkPath(row, replace);
    TNodeTree& tree = package.Tree();
    switch (CheckRow(row, path, tree)) {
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
    // Must come before WritePath, or the snapshot would already hold the new path.
    if (journal) journal->RecordSnapshot(UndoKind::ReplaceLinkPath, node);
    package.SetModified(true);
    WritePath(rows, row, path, tree);
    // Comes after the write because WritePath may have moved the node among its siblings.
    if (journal) journal->NotePlaced(node);
    return true;
}

ReplaceAllOutcome ReplaceAll(FindRows& rows, const ReplaceText& replace, OpenPackage& package,
                             TUndoJournal* journal) {
    BusyCursor busy;
    TNodeTree& tree = package.Tree();
    ReplaceAllOutcome outcome;
    // These point into rows and are read after the loop, so nothing in the loop may add or remove
    // rows.
    const FindRow* firstStale = nullptr;
    const FindRow* firstEmptied = nullptr;
    for (FindRow& row : rows) {
        if (!row.HasLink()) continue;
        const QString path = NewLinkPath(row, replace);
        // Each continue goes on to the next row; only Write breaks out of the switch to the code
        // below.
        switch (CheckRow(row, path, tree)) {
            case Check::Same:
                continue;
            case Check::Empty:
                if (outcome.emptied++ == 0) firstEmptied = &row;
                continue;
            case Check::Stale:
                if (outcome.stale++ == 0) firstStale = &row;
                continue;
            case Check::Write:
                break;
        }
        TNode* node = row.node.Get();
        if (journal) {
            // The group is opened by the first row that is really written, so a run that changes
            // nothing leaves no entry behind. The count must still be 0 here, which is why it is
            // raised only further down, after the snapshot.
            if (outcome.replaced == 0) journal->BeginGroup(UndoKind::ReplaceAllLinkPaths);
            journal->AddGroupSnapshot(node);
        }
        if (outcome.replaced++ == 0) package.SetModified(true);
        WritePath(rows, row, path, tree);
        if (journal) journal->NotePlaced(node);
    }
    // The first refused row of each sort is named and the rest are given as a number, hence the
    // minus one. A run with both sorts shows two messages.
    if (firstEmptied) Tell(EmptiedText(*firstEmptied, outcome.emptied - 1));
    if (firstStale) Tell(StaleText(*firstStale, tree, outcome.stale - 1));
    return outcome;
}

}  // namespace tavlo
