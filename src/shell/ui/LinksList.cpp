/*
 * Turns a node's link records into sorted rows, and a row back into its record. Fill stores each
 * record's position under kPositionRole; the lookups read that number from the row and go through
 * shown_ to the node's present list. Sorting therefore moves rows but never changes their numbers.
 * When links are added, removed or reordered in the node, Fill has to run again, because the rows
 * keep their old numbers.
 */
#include "shell/ui/LinksList.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <algorithm>
#include <vector>

#include "model/Node.h"
#include "model/NodeRole.h"
#include "shell/ui/RoleIconList.h"

namespace tavlo {

namespace {

constexpr int kPositionRole = Qt::UserRole;

// Paths as a person reads them: letter case second.
bool PathBefore(const QString& a, const QString& b) {
    // Only paths that differ in nothing but case reach the second comparison: "a.txt" comes before
    // "B.txt", and "A.txt" before "a.txt".
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

}  // namespace

TlstRelativelyLink::TlstRelativelyLink(const RoleIconList& icons, QWidget* parent)
    : QTreeWidget(parent), icons_(icons) {
    setObjectName(QStringLiteral("lstRelativelyLink"));
    setColumnCount(1);
    setHeaderLabels({QStringLiteral("Relative Link")});
    setHeaderHidden(true);
    header()->setStretchLastSection(true);  // the one column spans the list
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A path too long for the list keeps its start and its file name.
    setTextElideMode(Qt::ElideMiddle);
}

void TlstRelativelyLink::Fill(TNode* node) {
    // This silences the widget's own signals only; its model still tells the view about the new
    // rows.
    const QSignalBlocker quiet(this);
    clear();
    shown_ = NodeRef(node);
    shownTree_ = node ? node->Tree() : nullptr;
    // Record 0 is the node's own link, so a node needs at least two records to have a row here.
    if (!node || node->LinkCount() < 2) return;
    const LinkList& links = *node->Links();
    std::vector<int> further;
    further.reserve(static_cast<size_t>(links.Count() - 1));
    for (int position = 1; position < links.Count(); ++position) further.push_back(position);
    // Stable, so records with equal paths keep the order of the node's list: paths b, A, b at
    // positions 1, 2, 3 give rows with positions 2, 1, 3.
    std::stable_sort(further.begin(), further.end(), [&](int a, int b) {
        return PathBefore(links.At(a)->FPlaceName, links.At(b)->FPlaceName);
    });
    for (int position : further) AddRow(*links.At(position), position);
}

void TlstRelativelyLink::AddRow(const LinkRecord& record, int position) {
    // Passing the list as parent appends the row and gives the list ownership, so the order of the
    // AddRow calls is the order on screen.
    auto* row = new QTreeWidgetItem(this, {record.FPlaceName});
    row->setData(0, kPositionRole, position);
    row->setToolTip(0, record.FPlaceName);
    // A further link of the recycle bin's or the bookmark node's kind shows no icon.
    const NodeRole role = RoleOfLink(record.FileDepositary, record.FPlaceName);
    if (role != NodeRole::RecycleBinEmpty && role != NodeRole::Bookmark)
        row->setIcon(0, icons_.IconFor(role, record.FPlaceName));
}

QTreeWidgetItem* TlstRelativelyLink::SelectedRow() const {
    const QList<QTreeWidgetItem*> rows = selectedItems();
    return rows.isEmpty() ? nullptr : rows.first();
}

int TlstRelativelyLink::SelectedDisplayPosition() const {
    // A row whose record is gone gives -1 here, not the number it still stores.
    return RecordOf(SelectedRow()) ? DisplayPositionOf(SelectedRow()) : -1;
}

QTreeWidgetItem* TlstRelativelyLink::RowOfDisplayPosition(int position) const {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = topLevelItem(i);
        if (DisplayPositionOf(row) == position) return row;
    }
    return nullptr;
}

QString TlstRelativelyLink::SelectedLinkPath() const {
    const LinkRecord* record = RecordOf(SelectedRow());
    return record ? record->FPlaceName : QString();
}

const LinkRecord* TlstRelativelyLink::RecordOf(const QTreeWidgetItem* row) const {
    const TNode* node = shown_.Get();
    const int position = DisplayPositionOf(row);
    // Position 0 is refused because the node's own link has no row, and a null row arrives here as
    // -1. The upper bound catches a list that has become shorter since Fill.
    if (!node || node->Tree() != shownTree_ || position < 1 || position >= node->LinkCount())
        return nullptr;
    return node->Links()->At(position);
}

int TlstRelativelyLink::DisplayPositionOf(const QTreeWidgetItem* row) {
    return row ? row->data(0, kPositionRole).toInt() : -1;
}

}  // namespace tavlo
