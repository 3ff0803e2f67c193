#include "shell/ui/LinksList.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <algorithm>
#include <vector>

#include "model/Node.h"
#include "model/Noderolemodle.h"

namespace tavlo {

namespace {

constexpr int kRecordRole = Qt::UserRole;
constexpr int kIconIndexRole = Qt::UserRole + 1;
constexpr int kNoIcon = -1;

// Paths as a person reads them: letter case second.
bool PathBefore(const LinkRecord* a, const LinkRecord* b) {
    const int folded = QString::compare(a->FPlaceName, b->FPlaceName, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a->FPlaceName < b->FPlaceName;
}

}  // namespace

TlstRelativelyLink::TlstRelativelyLink(QWidget* parent) : QTreeWidget(parent) {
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
}

void TlstRelativelyLink::Fill(TNode* node) {
    const QSignalBlocker quiet(this);
    clear();
    if (!node || node->LinkCount() < 2) return;
    const LinkList& links = *node->Links();
    std::vector<LinkRecord*> further;
    further.reserve(static_cast<size_t>(links.Count() - 1));
    for (int position = 1; position < links.Count(); ++position) {
        LinkRecord* record = links.At(position);
        record->displayPosition = position;
        further.push_back(record);
    }
    std::stable_sort(further.begin(), further.end(), PathBefore);
    for (LinkRecord* record : further) AddRow(record);
}

void TlstRelativelyLink::Empty() {
    const QSignalBlocker quiet(this);
    clear();
}

void TlstRelativelyLink::AddRow(LinkRecord* record) {
    auto* row = new QTreeWidgetItem(this, {record->FPlaceName});
    const int iconIndex =
        LinkItemIconIndex(record->FPlaceName, RoleCode(record->FileDepositary), kNoIcon);
    row->setData(0, kRecordRole, QVariant::fromValue(static_cast<void*>(record)));
    row->setData(0, kIconIndexRole, iconIndex);
    if (icons_ && iconIndex != kNoIcon) row->setIcon(0, icons_(iconIndex));
}

QTreeWidgetItem* TlstRelativelyLink::SelectedRow() const {
    const QList<QTreeWidgetItem*> rows = selectedItems();
    return rows.isEmpty() ? nullptr : rows.first();
}

LinkRecord* TlstRelativelyLink::SelectedRecord() const {
    return RecordOf(SelectedRow());
}

int TlstRelativelyLink::SelectedDisplayPosition() const {
    const LinkRecord* record = SelectedRecord();
    return record ? record->displayPosition : -1;
}

QTreeWidgetItem* TlstRelativelyLink::RowOfDisplayPosition(int position) const {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = topLevelItem(i);
        if (RecordOf(row)->displayPosition == position) return row;
    }
    return nullptr;
}

QString TlstRelativelyLink::SelectedLinkPath() const {
    const LinkRecord* record = SelectedRecord();
    return record ? record->FPlaceName : QString();
}

LinkRecord* TlstRelativelyLink::RecordOf(const QTreeWidgetItem* row) {
    return row ? static_cast<LinkRecord*>(row->data(0, kRecordRole).value<void*>()) : nullptr;
}

int TlstRelativelyLink::IconIndexOf(const QTreeWidgetItem* row) {
    return row ? row->data(0, kIconIndexRole).toInt() : kNoIcon;
}

}  // namespace tavlo
