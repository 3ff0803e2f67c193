#pragma once

#include <QIcon>
#include <QTreeWidget>
#include <functional>

namespace tavlo {

class TNode;
struct LinkRecord;

// The links list of the right pane: one row per further link of the shown node
// (records 1 and above), sorted by path. Each row holds its record, which the node's
// list owns; records and rows find each other through the record's display position.
class TlstRelativelyLink : public QTreeWidget {
    Q_OBJECT

  public:
    using IconForIndex = std::function<QIcon(int imageIndex)>;

    explicit TlstRelativelyLink(QWidget* parent = nullptr);

    void SetIconSource(IconForIndex icons) { icons_ = std::move(icons); }

    // Lists the node's further links, numbering their display positions 1, 2, ... in the
    // order of its list; empty for none. Fires no change signal.
    void Fill(TNode* node);
    // Empties the list without firing a change signal.
    void Empty();

    QTreeWidgetItem* SelectedRow() const;
    LinkRecord* SelectedRecord() const;
    // The selected record's display position, or -1.
    int SelectedDisplayPosition() const;
    // The first row whose record has the display position, or none.
    QTreeWidgetItem* RowOfDisplayPosition(int position) const;
    // The selected record's path, or empty text.
    QString SelectedLinkPath() const;

    static LinkRecord* RecordOf(const QTreeWidgetItem* row);
    static int IconIndexOf(const QTreeWidgetItem* row);
    // The row's place in the list, counting from 1.
    int PlaceOf(QTreeWidgetItem* row) const { return indexOfTopLevelItem(row) + 1; }

  private:
    void AddRow(LinkRecord* record);

    IconForIndex icons_;
};

}  // namespace tavlo
