/*
 * Derives the state of every command from one set of facts and keeps nothing between calls, so
 * equal facts give equal states. Editing commands look at the tree's selection, while up, expand,
 * collapse and run follow what is shown.
 */
#include "editing/CommandStates.h"

namespace tavlo {

CommandStates CommandStatesOf(const CommandFacts& facts) {
    CommandStates states;
    // The commands that change an ordinary node also run with nothing selected: the
    // editor then finds no node and does nothing.
    const bool ordinaryItems = facts.treeHasNodes && facts.selected != SelectedKind::Special;

    states.up = facts.shownHasParent;
    states.expand = facts.shownHasChildren;
    states.collapse = states.expand;
    // Only the list named by runSource counts: with LinkRow, a shown node that can run does not
    // enable run.
    const bool shownRuns =
        facts.runSource == RunSource::Node ? facts.shownNodeRuns : facts.rowLinkRuns;
    states.run = facts.windowShown && facts.treeHasNodes && shownRuns;
    states.openContainingFolder = facts.hasContainingFolder;

    states.undo = facts.canUndo;
    states.redo = facts.canRedo;
    states.addRootNode = true;
    states.addChildNode = facts.treeHasNodes;
    states.cut = ordinaryItems;
    states.copy = ordinaryItems;
    states.paste = facts.clipboardHolds;
    states.hyperlinkAsPaste = facts.copiedSourceExists;
    states.deleteNode = ordinaryItems;
    // Tests for nodes instead of ordinaryItems, which keeps renaming available on a Special node.
    states.rename = facts.treeHasNodes;
    states.emptyRecycleBin = facts.treeHasNodes;
    states.layNode = ordinaryItems;
    states.property = ordinaryItems;

    states.runRow = facts.linkRowSelected;
    states.deleteRow = facts.linkRowSelected;
    states.rowProperty = true;
    return states;
}

}  // namespace tavlo
