#pragma once

#include <QMenu>
#include <functional>

namespace tavlo {

class FileTree;
class TNode;
class TNodeTree;

// The check-mark commands of the wizard's trees.
enum class MarkCommand {
    SelectChildren,    // the node and everything below it checked
    UnselectChildren,  // the node and everything below it unchecked
    SelectNode,        // the node alone checked
    UnselectNode,      // the node alone unchecked
    SelectAll,
    UnselectAll,
};

// Carries out a command on a tree at the node chosen in it (none: the node commands do
// nothing). With files, the tree is the file tree, where a drive root that a command
// would check stays unchecked: copying a whole disk is never meant by a bulk command.
// Only the marks named change: parents are not worked out again.
void ApplyMarkCommand(MarkCommand command, TNodeTree& tree, TNode* chosen, FileTree* files);

// The trees' pop-up menu: Select ALL and UnSelect ALL, with the node commands present but
// hidden. Each item reports its command.
class WizardMarkMenu : public QMenu {
  public:
    WizardMarkMenu(std::function<void(MarkCommand)> run, QWidget* parent);

    QAction* Item(MarkCommand command) const;
};

}  // namespace tavlo
