/*
 * Checks which commands are enabled for a given set of facts about the window, tree, selection,
 * clipboard and journal. Each case starts from the same ordinary facts, changes a few through its
 * function, and compares the enabled commands as one line of names. Reading a case against
 * kOrdinary therefore shows what the changed facts switch on or off.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editing/CommandStates.h"

namespace tavlo {
namespace {

// The commands that may run, by name in a fixed order, so that a case reads as a line.
std::string EnabledOf(const CommandStates& s) {
    // The expected strings must name the commands in this order. A state that is not listed here
    // is not checked by any case, and adding one that is on by default changes nearly all the
    // expected lines.
    const std::pair<const char*, bool> items[] = {
        {"up", s.up},
        {"expand", s.expand},
        {"collapse", s.collapse},
        {"run", s.run},
        {"folder", s.openContainingFolder},
        {"undo", s.undo},
        {"redo", s.redo},
        {"root", s.addRootNode},
        {"child", s.addChildNode},
        {"cut", s.cut},
        {"copy", s.copy},
        {"paste", s.paste},
        {"hyperlink", s.hyperlinkAsPaste},
        {"delete", s.deleteNode},
        {"rename", s.rename},
        {"empty", s.emptyRecycleBin},
        {"lay", s.layNode},
        {"property", s.property},
        {"runRow", s.runRow},
        {"deleteRow", s.deleteRow},
        {"rowProperty", s.rowProperty},
    };
    std::string enabled;
    for (const auto& [name, on] : items) {
        if (!on) continue;
        // A space goes in only before a second or later name, so the line has none at either end:
        // up and copy give "up copy".
        if (!enabled.empty()) enabled += ' ';
        enabled += name;
    }
    return enabled;
}

// A shown window over a tree with an ordinary node selected, which each case changes.
CommandFacts OrdinarySelected() {
    // Facts not set here keep their defaults, and kOrdinary describes the commands that result.
    CommandFacts facts;
    facts.windowShown = true;
    facts.treeHasNodes = true;
    facts.selected = SelectedKind::Ordinary;
    return facts;
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct StatesCase {
    const char* name;
    // Edits the ordinary facts in place; an empty function leaves them as they are.
    std::function<void(CommandFacts&)> facts;
    const char* enabled;
};

class CommandStatesTest : public ::testing::TestWithParam<StatesCase> {};

TEST_P(CommandStatesTest, FollowTheFacts) {
    CommandFacts facts = OrdinarySelected();
    GetParam().facts(facts);
    EXPECT_EQ(EnabledOf(CommandStatesOf(facts)), GetParam().enabled);
}

// Also the expected line where a changed fact must make no difference, as with a hidden window.
constexpr const char* kOrdinary =
    "root child cut copy delete rename empty lay property rowProperty";

INSTANTIATE_TEST_SUITE_P(
    Rules, CommandStatesTest,
    ::testing::Values(
        StatesCase{"OrdinaryNode", [](CommandFacts&) {}, kOrdinary},
        StatesCase{"EmptyTreeOffersOnlyANewRoot",
                   [](CommandFacts& f) {
                       // Starts again from the defaults, because the ordinary facts would leave a
                       // node selected in a tree without nodes.
                       f = {};
                       f.windowShown = true;
                   },
                   "root rowProperty"},
        // The editor finds no node to act on, so nothing is gained by turning them off.
        StatesCase{"NothingSelectedKeepsTheNodeItems",
                   [](CommandFacts& f) { f.selected = SelectedKind::None; }, kOrdinary},
        StatesCase{"SpecialNodeIsOnlyRenamedOrEmptied",
                   [](CommandFacts& f) { f.selected = SelectedKind::Special; },
                   "root child rename empty rowProperty"},
        StatesCase{"UpNeedsAParent", [](CommandFacts& f) { f.shownHasParent = true; },
                   "up root child cut copy delete rename empty lay property rowProperty"},
        StatesCase{"ExpandAndCollapseNeedChildren",
                   [](CommandFacts& f) { f.shownHasChildren = true; },
                   "expand collapse root child cut copy delete rename empty lay property "
                   "rowProperty"},
        StatesCase{"RunFollowsTheNodeShown",
                   [](CommandFacts& f) {
                       // The run source stays at its default, so the node decides, even though the
                       // row does not run.
                       f.shownNodeRuns = true;
                       f.rowLinkRuns = false;
                   },
                   "run root child cut copy delete rename empty lay property rowProperty"},
        StatesCase{"RunFollowsTheRowShown",
                   [](CommandFacts& f) {
                       // The same two facts as in the case before, but with the row as source: run
                       // is now off, so the node's answer is not used.
                       f.runSource = RunSource::LinkRow;
                       f.shownNodeRuns = true;
                       f.rowLinkRuns = false;
                   },
                   kOrdinary},
        StatesCase{"RowThatRunsEnablesRun",
                   [](CommandFacts& f) {
                       // Here the node is not said to run, so run can come only from the row.
                       f.runSource = RunSource::LinkRow;
                       f.rowLinkRuns = true;
                   },
                   "run root child cut copy delete rename empty lay property rowProperty"},
        StatesCase{"HiddenWindowRunsNothing",
                   [](CommandFacts& f) {
                       // Only run is held back by a hidden window; the node commands stay as they
                       // were.
                       f.windowShown = false;
                       f.shownNodeRuns = true;
                   },
                   kOrdinary},
        StatesCase{"EmptyTreeRunsNothing",
                   [](CommandFacts& f) {
                       // Having no selection alone keeps the node commands, as an earlier case
                       // shows, so it is the lack of nodes that turns them off here.
                       f.treeHasNodes = false;
                       f.selected = SelectedKind::None;
                       f.shownNodeRuns = true;
                   },
                   "root rowProperty"},
        StatesCase{"ClipboardEnablesPaste", [](CommandFacts& f) { f.clipboardHolds = true; },
                   "root child cut copy paste delete rename empty lay property rowProperty"},
        StatesCase{"CopiedSourceEnablesHyperlink",
                   [](CommandFacts& f) {
                       // A filled clipboard alone gives paste without hyperlink, as the case above
                       // shows; the existing source adds hyperlink.
                       f.clipboardHolds = true;
                       f.copiedSourceExists = true;
                   },
                   "root child cut copy paste hyperlink delete rename empty lay property "
                   "rowProperty"},
        StatesCase{"PasteNeedsNoNode",
                   [](CommandFacts& f) {
                       // Paste stays on in an empty tree, while child is off because there is no
                       // node to hold one.
                       f.treeHasNodes = false;
                       f.selected = SelectedKind::None;
                       f.clipboardHolds = true;
                   },
                   "root paste rowProperty"},
        StatesCase{"JournalGivesUndoAndRedo",
                   [](CommandFacts& f) {
                       // With both facts set, undo and redo are on together; neither shuts out the
                       // other.
                       f.canUndo = true;
                       f.canRedo = true;
                   },
                   "undo redo root child cut copy delete rename empty lay property rowProperty"},
        StatesCase{"ContainingFolder", [](CommandFacts& f) { f.hasContainingFolder = true; },
                   "folder root child cut copy delete rename empty lay property rowProperty"},
        StatesCase{"SelectedRowRunsAndDeletes", [](CommandFacts& f) { f.linkRowSelected = true; },
                   "root child cut copy delete rename empty lay property runRow deleteRow "
                   "rowProperty"}),
    [](const ::testing::TestParamInfo<StatesCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavlo
