#pragma once

#include <QObject>
#include <functional>
#include <vector>

#include "editing/DroppedItems.h"

class QPoint;
class QWidget;

namespace tavlo {

// Lets a widget take files, folders and addresses dragged from other programs: it
// accepts a drag whose data holds such items and hands them over, in drop order, with the
// point of the drop in the widget's coordinates.
class ItemsDropTarget : public QObject {
  public:
    using Dropped = std::function<void(const std::vector<DroppedItem>& items, const QPoint& pos)>;
    // Told where an accepted drag passes; none once it leaves or drops.
    using Passing = std::function<void(const QPoint* pos)>;
    ItemsDropTarget(QWidget& target, Dropped dropped, Passing passing = {});

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Passed(const QPoint* pos);

    // Compared by address only, as the widget may be half destroyed when it is told.
    const QWidget* target_;
    Dropped dropped_;
    Passing passing_;
    bool accepting_ = false;  // the drag over the widget holds items
};

}  // namespace tavlo
