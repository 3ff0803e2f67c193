#pragma once

namespace tavlo {

// What the selected node of the tree is, as far as the commands care.
enum class SelectedKind {
    None,
    Ordinary,
    // The recycle bin or the bookmark node: it can be renamed, never cut, copied,
    // deleted, laid or given properties.
    Special,
};

// Which of the two lists showed last on the right: Run follows what is shown.
enum class RunSource { Node, LinkRow };

// What the window knows when it asks which commands may run.
struct CommandFacts {
    // A hidden window runs nothing.
    bool windowShown = false;
    bool treeHasNodes = false;
    // The tree's selection, which the editing commands act on.
    SelectedKind selected = SelectedKind::None;
    // The node the window shows, which Up, Expand, Collapse and Run follow; none while
    // the window shows an empty tree.
    bool shownHasParent = false;
    bool shownHasChildren = false;
    RunSource runSource = RunSource::Node;
    bool shownNodeRuns = false;  // the shown node's own link can be run
    bool rowLinkRuns = false;    // the link of the selected row of the links list can be run
    bool linkRowSelected = false;
    bool clipboardHolds = false;
    bool copiedSourceExists = false;  // Hyper-link as Paste has a node to link to
    bool hasContainingFolder = false;
    bool canUndo = false;
    bool canRedo = false;
};

// Whether each command of the window may run now; the window only applies them.
struct CommandStates {
    bool up = false;
    bool expand = false;
    bool collapse = false;
    bool run = false;
    bool openContainingFolder = false;
    bool undo = false;
    bool redo = false;
    bool addRootNode = false;
    bool addChildNode = false;
    bool cut = false;
    bool copy = false;
    bool paste = false;
    bool hyperlinkAsPaste = false;
    bool deleteNode = false;
    bool rename = false;
    bool emptyRecycleBin = false;
    bool layNode = false;
    bool property = false;
    // The links list's own commands on its selected row.
    bool runRow = false;
    bool deleteRow = false;
    bool rowProperty = false;

    bool operator==(const CommandStates&) const = default;
};

CommandStates CommandStatesOf(const CommandFacts& facts);

}  // namespace tavlo
