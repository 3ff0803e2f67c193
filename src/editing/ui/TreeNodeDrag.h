#pragma once

#include <QObject>
#include <functional>

#include "editing/Laynode.h"

class QPoint;
class QTimer;
class QTreeView;
class QWidget;

namespace tavlo {

class NodeTreeModel;

// -1, 0 or 1: the way a view scrolls while something is dragged at pos along its extent
// (height or width): towards the near edge within 20 pixels of it; in a view too small
// for both margins, by which third pos lies in.
int DragScrollStep(int pos, int extent);

// Dragging a node within the main tree: the view starts the drag, this watches it pass
// over the view, scrolls the view while it nears an edge, and hands the drop point of a
// node from the same tree to the drop.
class TTreeNodeDrag : public QObject {
  public:
    using DropAt = std::function<void(const DropPoint& point)>;
    TTreeNodeDrag(QTreeView& view, NodeTreeModel& model, DropAt drop);

    // What part of the view lies at the point of its viewport.
    DropPoint DropPointAt(const QPoint& pos) const;
    // Scrolls the view while something else dragged over it nears an edge; stops for no
    // point.
    void DragPassing(const QPoint* pos);

    // Scrolls one line, one column or both while the drag nears an edge.
    QTimer* tmrPlayScroll;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void DraggedOver(const QPoint& pos);
    void ScrollOneStep();
    void StopScrolling();
    // Where the icon and name of the node at index end, for a row whose icon starts at
    // labelLeft (viewport coordinates).
    int LabelRight(const QModelIndex& index, int labelLeft) const;

    QTreeView& view_;
    // Compared by address only: while the view is destroyed its viewport still sends
    // events here, and the view may no longer be asked for it.
    const QWidget* viewport_;
    NodeTreeModel& model_;
    DropAt drop_;
    int vertical_ = 0;
    int horizontal_ = 0;
};

}  // namespace tavlo
