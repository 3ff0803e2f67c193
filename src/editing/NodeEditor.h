#pragma once

#include <QString>

#include "common/Outcome.h"
#include "editing/NodeEdits.h"

namespace tavlo {

class EditHost;
class OpenPackage;
class PersonInterface;
class TNode;
class TNodeClipboard;
class TUndoJournal;

// The editing commands of the main tree: adding, renaming and deleting nodes, the
// recycle bin, the node clipboard, and undo and redo. Each asks its questions of the person
// it was given, records its journal entry, and marks the package modified. Each acts on
// the node its caller names (the window names its selection), never on a selection of its
// own.
class TNodeEditor {
  public:
    TNodeEditor(OpenPackage& package, TUndoJournal& journal, TNodeClipboard& clipboard,
                EditHost& host, PersonInterface& person);

    // The caption a refused rename is told under.
    static const QString kRenameRefusedCaption;

    // A root named "New Root Node" (made unique), opened for editing its name.
    TNode* AddRootNode();
    // A last child of parent named "New Node" (made unique), selected and opened for
    // editing; none without a parent.
    TNode* AddChildNode(TNode* parent);

    // Gives the node the typed name by the rules of NameToGive (editing/NodeEdits.h), journaled.
    // A refused name changes nothing; the caller tells the refusal.
    Outcome<NameChange> Rename(TNode* node, const QString& typed);

    // Delete: the node to the recycle bin after asking, or for good when it is in the
    // recycle bin; forGood deletes it for good wherever it is. Special nodes stay. Nothing
    // for none.
    void Delete(TNode* node, bool forGood);
    // Asks, then removes every node from the recycle bin.
    void EmptyRecycleBin();

    // The node with its subtree into the clipboard; nothing for none or a special node.
    void Cut(TNode* node);
    void Copy(const TNode* node);
    // A copy of the clip as the first child of parent (a root when none), selected.
    void Paste(TNode* parent);
    // A new first child of parent (a root when none) linking to the copied source, opened
    // for editing its name.
    void HyperlinkAsPasteInTree(TNode* parent);
    // A record linking to the copied source, second in the node's list.
    void HyperlinkAsPasteInLinks(TNode* node);

    // Removes the node's further link at the display position (1 and above), after asking.
    void DeleteLink(TNode* node, int position);

    void Undo();
    void Redo();

  private:
    bool Confirmed(const QString& question);
    TNode* AddNode(TNode* parent, const QString& base, const QString& kind);
    void MoveNodeToRecycleBin(TNode* node);
    void DeleteForGood(TNode* node);
    void RecordCapped(const QString& kind, const TNode* node);
    void RefreshRecycleBin();

    OpenPackage& package_;
    TUndoJournal& journal_;
    TNodeClipboard& clipboard_;
    EditHost& host_;
    PersonInterface& person_;
};

}  // namespace tavlo
