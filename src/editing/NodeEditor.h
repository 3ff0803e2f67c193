#pragma once

#include <QString>

namespace tavlo {

class EditHost;
class OpenPackage;
class TNode;
class TNodeClipboard;
class TUndoJournal;

// The editing commands of the main tree: adding, renaming and deleting nodes, the
// recycle bin, the node clipboard, and undo and redo. Each asks its questions through the
// person interface, records its journal entry, and marks the package modified. They act
// on the tree's selected node.
class TNodeEditor {
  public:
    TNodeEditor(OpenPackage& package, TUndoJournal& journal, TNodeClipboard& clipboard,
                EditHost& host);

    // A root named "New Root Node" (made unique), opened for editing its name.
    TNode* AddRootNode();
    // A last child of the selected node named "New Node" (made unique), selected and
    // opened for editing; none without a selected node.
    TNode* AddChildNode();

    enum class RenameOutcome { Renamed, Refused, Unchanged };
    struct Renamed {
        RenameOutcome outcome;
        QString oldName;
        QString newName;  // as applied: without leading blanks and line breaks
    };
    // Gives the node the typed name. A name a sibling carries, ignoring case, or one that
    // holds "\" is refused with a message and the node keeps its name; a name that only clashes
    // once cleaned of leading blanks and line breaks is made unique instead.
    Renamed Rename(TNode* node, const QString& typed);

    // Delete: the selected node to the recycle bin after asking, or for good when it is in
    // the recycle bin; forGood deletes it for good wherever it is. Special nodes stay.
    void DeleteSelected(bool forGood);
    // Asks, then removes every node from the recycle bin.
    void EmptyRecycleBin();

    void Cut();
    void Copy();
    void Paste();
    // A new first child of the selected node (a root when none) linking to the copied
    // source, opened for editing its name.
    void HyperlinkAsPasteInTree();
    // A record linking to the copied source, second in the selected node's list.
    void HyperlinkAsPasteInLinks();

    // Removes the selected node's further link at the display position (1 and above),
    // after asking.
    void DeleteLink(int position);

    void Undo();
    void Redo();

  private:
    TNode* AddNode(TNode* parent, const QString& base, const QString& kind);
    void MoveSelectedToRecycleBin(TNode* node);
    void DeleteForGood(TNode* node);
    void RecordCapped(const QString& kind, const TNode* node);
    void RefreshRecycleBin();

    OpenPackage& package_;
    TUndoJournal& journal_;
    TNodeClipboard& clipboard_;
    EditHost& host_;
};

}  // namespace tavlo
