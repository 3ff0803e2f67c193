#include "shell/MainDropping.h"

#include <QTreeView>

#include "editing/ui/ItemsDropTarget.h"
#include "editing/ui/TreeNodeDrag.h"
#include "shell/Main.h"
#include "shell/MainEditing.h"
#include "shell/ui/LinksList.h"

namespace tavlo {

void AcceptDroppedItems(TfrmMain& window, TMainEditing& editing, TTreeNodeDrag& treeDrag) {
    new ItemsDropTarget(
        *window.TreeView()->viewport(),
        [&editing, &treeDrag](const std::vector<DroppedItem>& items, const QPoint& pos) {
            editing.TreeDrop().HandleDrop(items, treeDrag.DropPointAt(pos));
            editing.RefreshCommands();
        },
        [&treeDrag](const QPoint* pos) { treeDrag.DragPassing(pos); });
    new ItemsDropTarget(*window.LinksList()->viewport(),
                        [&window, &editing](const std::vector<DroppedItem>& items, const QPoint&) {
                            editing.ListDrop().HandleDrop(items, window.Tree().Selected());
                            editing.RefreshCommands();
                        });
}

}  // namespace tavlo
