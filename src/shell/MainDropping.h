#pragma once

namespace tavlo {

class TMainEditing;
class TTreeNodeDrag;
class TfrmMain;

// Lets the main window take files, folders and addresses dropped from other programs: on
// the tree they become new nodes, on the links list further links of the selected node.
void AcceptDroppedItems(TfrmMain& window, TMainEditing& editing, TTreeNodeDrag& treeDrag);

}  // namespace tavlo
