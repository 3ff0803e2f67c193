#pragma once

class QWidget;

namespace tavlo {

class TMainEditing;
class TTreeNodeDrag;

// Lets the main window take files, folders and addresses dropped from other programs: on
// the tree (its viewport) they become new nodes, on the links list (its viewport) further
// links of the selected node.
void AcceptDroppedItems(QWidget& treeViewport, QWidget& linksViewport, TMainEditing& editing,
                        TTreeNodeDrag& treeDrag);

}  // namespace tavlo
