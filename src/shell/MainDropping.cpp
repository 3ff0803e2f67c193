#include "shell/MainDropping.h"

#include "editing/ui/ItemsDropTarget.h"
#include "editing/ui/TreeNodeDrag.h"
#include "shell/MainEditing.h"

namespace tavlo {

void AcceptDroppedItems(QWidget& treeViewport, QWidget& linksViewport, TMainEditing& editing,
                        TTreeNodeDrag& treeDrag) {
    new ItemsDropTarget(
        treeViewport,
        [&editing, &treeDrag](const std::vector<DroppedItem>& items, const QPoint& pos) {
            editing.TreeDrop().HandleDrop(items, treeDrag.DropPointAt(pos));
            editing.RefreshCommands();
        },
        [&treeDrag](const QPoint* pos) { treeDrag.DragPassing(pos); });
    new ItemsDropTarget(linksViewport,
                        [&editing](const std::vector<DroppedItem>& items, const QPoint&) {
                            editing.ListDrop().HandleDrop(items, editing.Selected());
                            editing.RefreshCommands();
                        });
}

}  // namespace tavlo
