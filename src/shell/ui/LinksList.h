#pragma once

#include <QTreeWidget>

#include "model/NodeRef.h"

namespace tavlo {

class RoleIconList;
class TNode;
class TNodeTree;
struct LinkRecord;

// The links list of the right pane: one row per further link of the shown node
// (records 1 and above), sorted by path. A row holds its record's display position, its
// place in the node's list; the record itself is looked up in the node when asked for,
// so a row never points at a record the node no longer has, nor at a node that has left
// the tree (cut, deleted or undone).
class TlstRelativelyLink : public QTreeWidget {
    Q_OBJECT

  public:
    explicit TlstRelativelyLink(const RoleIconList& icons, QWidget* parent = nullptr);

    // Lists the node's further links, numbering their display positions 1, 2, ... in the
    // order of its list; empty for none. Fires no change signal.
    void Fill(TNode* node);

    QTreeWidgetItem* SelectedRow() const;
    // The selected record's display position, or -1.
    int SelectedDisplayPosition() const;
    // The first row of the display position, or none.
    QTreeWidgetItem* RowOfDisplayPosition(int position) const;
    // The selected record's path, or empty text.
    QString SelectedLinkPath() const;

    // The record of the row in the shown node, or none when the node has left its tree or
    // the record is gone.
    const LinkRecord* RecordOf(const QTreeWidgetItem* row) const;
    static int DisplayPositionOf(const QTreeWidgetItem* row);
    // The row's place in the list, counting from 1.
    int PlaceOf(QTreeWidgetItem* row) const { return indexOfTopLevelItem(row) + 1; }

  private:
    void AddRow(const LinkRecord& record, int position);

    const RoleIconList& icons_;
    NodeRef shown_;
    const TNodeTree* shownTree_ = nullptr;  // only compared, never followed
};

}  // namespace tavlo
