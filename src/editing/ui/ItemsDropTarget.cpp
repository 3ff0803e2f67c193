/*
 * Turns the drag events of one widget into calls of two callbacks. Entering decides whether the
 * drag holds items, and accepting_ carries that answer through the moves until a leave or a drop
 * clears it. Where the filter returns false, the event goes on to the widget's own handling.
 */
#include "editing/ui/ItemsDropTarget.h"

#include <QDropEvent>
#include <QWidget>

namespace tavlo {

ItemsDropTarget::ItemsDropTarget(QWidget& target, Dropped dropped, Passing passing)
    : QObject(&target),
      target_(&target),
      dropped_(std::move(dropped)),
      passing_(std::move(passing)) {
    target.setAcceptDrops(true);
    target.installEventFilter(this);
}

void ItemsDropTarget::Passed(const QPoint* pos) {
    if (passing_) passing_(pos);
}

bool ItemsDropTarget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != target_) return false;
    switch (event->type()) {
        case QEvent::DragEnter:
            // Read once per drag: a drag's data does not change while it passes.
            accepting_ = !DroppedItemsOf(*static_cast<QDragEnterEvent*>(event)->mimeData()).empty();
            // QDragEnterEvent derives from QDragMoveEvent, so the cast below holds for both
            // events.
            [[fallthrough]];
        case QEvent::DragMove: {
            if (!accepting_) return false;
            auto* drag = static_cast<QDragMoveEvent*>(event);
            const QPoint pos = drag->position().toPoint();
            Passed(&pos);
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            return true;
        }
        case QEvent::DragLeave:
            if (accepting_) Passed(nullptr);
            accepting_ = false;
            return false;
        case QEvent::Drop: {
            if (!accepting_) return false;
            accepting_ = false;
            // A drop brings no DragLeave with it, so the passing callback is told of the end here,
            // before the items are handed over.
            Passed(nullptr);
            auto* drop = static_cast<QDropEvent*>(event);
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            dropped_(DroppedItemsOf(*drop->mimeData()), drop->position().toPoint());
            return true;
        }
        default:
            return false;
    }
}

}  // namespace tavlo
