#pragma once

#include <QString>
#include <vector>

#include "common/PersonInterface.h"
#include "editing/DropFile.h"
#include "editing/EditHost.h"
#include "editing/Laynode.h"
#include "editing/NodeClipboard.h"
#include "editing/NodeEditor.h"
#include "model/NodePaths.h"
#include "model/UndoJournal.h"
#include "packages/OpenPackage.h"
#include "support/TreeFixture.h"

namespace tavlo::test {

// Stands in for the window: selecting a node selects it in the package, as the view does.
class RecordingEditHost : public EditHost {
  public:
    explicit RecordingEditHost(OpenPackage& package) : package_(package) {}

    void SelectNode(TNode* node) override { package_.Select(node); }
    void ShowNode(TNode*) override { ++shown; }
    void EditName(TNode* node) override { editing = NodeRef(node); }
    void ShowEmptyTree() override { ++emptied; }
    void ShowSelectedNode() override { ++shown; }

    NodeRef editing;
    int shown = 0;
    int emptied = 0;

  private:
    OpenPackage& package_;
};

// A new package with its Bookmark and Recycle Bin, edited as the window edits it, whose
// questions go to the person (without one, every question is answered No or Cancel).
struct EditingScene {
    EditingScene() : EditingScene(silent) {}
    explicit EditingScene(PersonInterface& asked) : person(asked) { package.StartNew(); }

    TNodeTree& Tree() { return package.Tree(); }
    // Adds the nodes (see BuildTree) beside the special nodes, in sibling order.
    void Build(std::initializer_list<const char*> lines) {
        BuildTree(Tree(), lines);
        Tree().SortAll();
    }
    // Selects the node at the path; fails the test when there is none.
    TNode* Select(const QString& path) {
        TNode* node = FindNodeByPath(path, Tree());
        package.Select(node);
        return node;
    }
    // The node the window's commands act on.
    TNode* Selected() { return package.Selected(); }
    QString Undo() const { return journal.UndoCommand().caption; }
    QString Redo() const { return journal.RedoCommand().caption; }

    SilentPerson silent;
    PersonInterface& person;
    OpenPackage package;
    TUndoJournal& journal = package.Journal();  // as the window edits with
    TNodeClipboard clipboard;
    RecordingEditHost host{package};
    TNodeEditor editor{package, journal, clipboard, host, person};
    TNodeLaying laying{package, journal, host, person};
    TTreeviewDropFile treeDrop{package, journal, host, person};
    TListviewDropfile listDrop{package, journal, host, person};
};

}  // namespace tavlo::test
