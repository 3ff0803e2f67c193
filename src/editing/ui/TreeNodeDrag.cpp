#include "editing/ui/TreeNodeDrag.h"

#include <QDropEvent>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

#include "model/ui/NodeTreeModel.h"

namespace tavlo {

namespace {

constexpr int kScrollMargin = 20;
constexpr int kScrollIntervalMs = 200;

void ScrollBy(QScrollBar* bar, int step) {
    if (step != 0)
        bar->triggerAction(step > 0 ? QAbstractSlider::SliderSingleStepAdd
                                    : QAbstractSlider::SliderSingleStepSub);
}

}  // namespace

int DragScrollStep(int pos, int extent) {
    const bool forward = pos > extent - kScrollMargin;
    const bool back = pos < kScrollMargin;
    // Both margins can hold the same point when the extent is under 40. With an extent of 15,
    // position 3 gives -1, 7 gives 0 and 12 gives 1, as the thirds end at 5 and 10.
    if (forward && back) return pos > 2 * extent / 3 ? 1 : pos < extent / 3 ? -1 : 0;
    return forward ? 1 : back ? -1 : 0;
}

TTreeNodeDrag::TTreeNodeDrag(QTreeView& view, NodeTreeModel& model, DropAt drop)
    : QObject(&view),
      tmrPlayScroll(new QTimer(this)),
      view_(view),
      viewport_(view.viewport()),
      model_(model),
      drop_(std::move(drop)) {
    tmrPlayScroll->setObjectName(QStringLiteral("tmrPlayScroll"));
    tmrPlayScroll->setInterval(kScrollIntervalMs);
    connect(tmrPlayScroll, &QTimer::timeout, this, &TTreeNodeDrag::ScrollOneStep);
    view_.setDragEnabled(true);
    view_.setDropIndicatorShown(false);
    // The view keeps its auto-scroll, which brings every new current node into view: its
    // scrolling near the edges never runs beside ours, as the drags it would follow end
    // here.
    view_.viewport()->setAcceptDrops(true);
    view_.viewport()->installEventFilter(this);
}

bool TTreeNodeDrag::eventFilter(QObject* watched, QEvent* event) {
    if (watched != viewport_) return false;
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!NodeTreeModel::IsNodeDrag(drag->mimeData())) return false;
            DraggedOver(drag->position().toPoint());
            drag->setDropAction(Qt::MoveAction);
            drag->accept();
            return true;
        }
        case QEvent::DragLeave:
            StopScrolling();
            return false;
        case QEvent::Drop: {
            // Done before the kind of drag is checked, since DragPassing may have started the
            // timer for a drag of another kind.
            StopScrolling();
            auto* drop = static_cast<QDropEvent*>(event);
            if (!NodeTreeModel::IsNodeDrag(drop->mimeData())) return false;
            // A node drag that is not this model's own is still consumed, which keeps it from the
            // view, but drop_ is not called.
            if (model_.IsOwnDrag(drop->mimeData())) drop_(DropPointAt(drop->position().toPoint()));
            // The tree has moved the node already; the view finds no rows of its own to
            // remove after a move, as the model removes none.
            drop->setDropAction(Qt::MoveAction);
            drop->accept();
            return true;
        }
        default:
            return false;
    }
}

void TTreeNodeDrag::DraggedOver(const QPoint& pos) {
    const QSize size = view_.viewport()->size();
    vertical_ = DragScrollStep(pos.y(), size.height());
    horizontal_ = DragScrollStep(pos.x(), size.width());
    // A running timer is left alone: start() would begin its 200 ms again, and moves arriving
    // faster than that would keep it from ever firing.
    if (vertical_ == 0 && horizontal_ == 0)
        tmrPlayScroll->stop();
    else if (!tmrPlayScroll->isActive())
        tmrPlayScroll->start();
}

void TTreeNodeDrag::DragPassing(const QPoint* pos) {
    if (pos)
        DraggedOver(*pos);
    else
        StopScrolling();
}

void TTreeNodeDrag::ScrollOneStep() {
    ScrollBy(view_.verticalScrollBar(), vertical_);
    ScrollBy(view_.horizontalScrollBar(), horizontal_);
}

void TTreeNodeDrag::StopScrolling() {
    tmrPlayScroll->stop();
    vertical_ = horizontal_ = 0;
}

// The delegate measures with the font and icon size in the option, so both are filled in here. The
// view's icon size is invalid until one is set, and the style's small icon size then stands in. A
// labelLeft of 40 and a hint 90 wide give 130, the first x past the label.
int TTreeNodeDrag::LabelRight(const QModelIndex& index, int labelLeft) const {
    QStyleOptionViewItem option;
    option.initFrom(&view_);
    option.font = view_.font();
    const int iconSize = view_.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view_);
    option.decorationSize =
        view_.iconSize().isValid() ? view_.iconSize() : QSize(iconSize, iconSize);
    return labelLeft + view_.itemDelegateForIndex(index)->sizeHint(option, index).width();
}

DropPoint TTreeNodeDrag::DropPointAt(const QPoint& pos) const {
    if (!view_.viewport()->rect().contains(pos)) return {};
    const QModelIndex index = view_.indexAt(pos);
    // Rows fill the width of the view, so no row at the point means below the last one.
    if (!index.isValid()) return {DropArea::BelowNodes, nullptr};
    TNode* node = NodeTreeModel::NodeOf(index);
    const QRect item = view_.visualRect(index);  // starts after the indent
    if (pos.x() >= item.left())
        return {pos.x() < LabelRight(index, item.left()) ? DropArea::Label : DropArea::Elsewhere,
                node};
    // The last step of the indent holds the node's expand button, where it has one.
    const bool onButton = pos.x() >= item.left() - view_.indentation() && node->HasChildren();
    // With an indentation of 20 and an item starting at 60, x from 40 to 59 is Elsewhere for a
    // node with children. Further left, or for a node without children, it is Indent.
    return {onButton ? DropArea::Elsewhere : DropArea::Indent, node};
}

}  // namespace tavlo
