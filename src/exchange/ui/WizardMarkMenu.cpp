/*
 * Carries a bulk check-mark command from a menu click to the nodes of a tree. One table gives each
 * command its item name, caption and visibility; the menu is built from it, and a triggered item
 * passes its command to the callback given at construction. The marking itself is a separate
 * function that needs no menu, so the callback decides which tree and which chosen node it works
 * on.
 */
#include "exchange/ui/WizardMarkMenu.h"

#include <iterator>

#include "exchange/FileTree.h"
#include "model/CheckMarks.h"

namespace tavlo {

namespace {

struct MarkItem {
    MarkCommand command;
    const char* name;
    const char* caption;
    bool shown;
};

// The order here is also the order of the menu's actions, which Item relies on.
constexpr MarkItem kItems[] = {
    {MarkCommand::SelectChildren, "popMnuBtnSelectAllChildNode", "Select All Child Node", false},
    {MarkCommand::UnselectChildren, "popMnuBtnUnSelectAllChildNode", "UnSelect All Child Node",
     false},
    {MarkCommand::SelectNode, "popMnuBtnSelectNode", "Select Node", false},
    {MarkCommand::UnselectNode, "popMnuBtnUnSelectNode", "UnSelect Node", false},
    {MarkCommand::SelectAll, "popMnuBtnSelectAll", "Select ALL", true},
    {MarkCommand::UnselectAll, "popMnuBtnUnSelectAll", "UnSelect ALL", true},
};

// A node that already has the mark is left alone, so the tree sends out no needless change.
void Mark(TNodeTree& tree, TNode* node, int mark) {
    if (node->StateIndex() == mark) return;
    node->SetStateIndex(mark);
    tree.NotifyChanged(node);
}

// A drive root of the file tree goes back to unchecked after a command checked it.
void KeepDriveRootUnchecked(TNodeTree& tree, TNode* node, const FileTree* files) {
    if (files && IsDriveRoot(files->Of(node).Path)) Mark(tree, node, kUnchecked);
}

}  // namespace

// The two whole-tree commands return before chosen is looked at, so they work without a chosen
// node.
void ApplyMarkCommand(MarkCommand command, TNodeTree& tree, TNode* chosen, FileTree* files) {
    switch (command) {
        case MarkCommand::SelectAll:
            MarkAll(tree, kChecked);
            // Drive roots are cleared after everything is checked; the other way round MarkAll
            // would check them again.
            if (files) UncheckDriveRoots(*files);
            return;
        case MarkCommand::UnselectAll:
            MarkAll(tree, kUnchecked);
            return;
        default:
            break;
    }
    if (!chosen) return;
    const bool checking =
        command == MarkCommand::SelectChildren || command == MarkCommand::SelectNode;
    const int mark = checking ? kChecked : kUnchecked;
    Mark(tree, chosen, mark);
    if (command == MarkCommand::SelectChildren || command == MarkCommand::UnselectChildren)
        MarkDescendants(chosen, mark);
    // Only the chosen node is put back: SelectChildren on a drive root leaves the root unchecked
    // and the nodes below it checked.
    if (checking) KeepDriveRootUnchecked(tree, chosen, files);
}

WizardMarkMenu::WizardMarkMenu(std::function<void(MarkCommand)> run, QWidget* parent)
    : QMenu(parent) {
    setObjectName(QStringLiteral("popMnuMainview"));
    for (const MarkItem& item : kItems) {
        QAction* action = addAction(QString::fromLatin1(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        action->setVisible(item.shown);
        connect(action, &QAction::triggered, this, [run, command = item.command] { run(command); });
    }
}

// Finds the action by its position in kItems, so nothing else may be inserted before or between
// the actions the constructor added.
QAction* WizardMarkMenu::Item(MarkCommand command) const {
    for (size_t i = 0; i < std::size(kItems); ++i)
        if (kItems[i].command == command) return actions().at(static_cast<qsizetype>(i));
    return nullptr;
}

}  // namespace tavlo
