#pragma once

#include <QModelIndex>
#include <QPoint>
#include <QTreeView>

namespace tavlo::test {

// Where a drag may be let go over a tree view, in its viewport's coordinates.
enum class TreeSpot {
    Label,        // on the row's icon and name
    Indent,       // just left of the row's icon: its expand button where it has one
    RightOfName,  // the far right of the row
    BelowNodes,   // the empty space at the bottom (the row is not used)
};

inline QPoint SpotOf(const QTreeView& view, const QModelIndex& row, TreeSpot spot) {
    const QRect rect = view.visualRect(row);
    switch (spot) {
        case TreeSpot::Label:
            return rect.topLeft() + QPoint(4, 4);
        case TreeSpot::Indent:
            return {rect.left() - 2, rect.center().y()};
        case TreeSpot::RightOfName:
            return {view.viewport()->width() - 2, rect.center().y()};
        case TreeSpot::BelowNodes:
            break;
    }
    return {5, view.viewport()->height() - 5};
}

}  // namespace tavlo::test
