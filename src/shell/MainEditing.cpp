#include "shell/MainEditing.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTreeView>
#include <algorithm>
#include <functional>
#include <initializer_list>

#include "editing/NodeEdits.h"
#include "editing/ui/Setlinkerfileform.h"
#include "packages/OpenPackage.h"
#include "shell/Main.h"
#include "shell/MainCommands.h"
#include "shell/TreeMian.h"
#include "shell/ui/LinksList.h"

namespace tavlo {

TMainEditing::TMainEditing(TfrmMain& window, TMainCommands& commands)
    : window_(window),
      commands_(commands),
      package_(window.Package()),
      editor_(package_, package_.Journal(), clipboard_, *this),
      laying_(package_, package_.Journal(), *this),
      treeDrop_(package_, package_.Journal(), *this),
      listDrop_(package_, package_.Journal(), *this) {
    journalHeard_ = package_.Journal().OnCommandsChanged([this] { ShowJournalCommands(); });
    ShowJournalCommands();
    ConnectCommands();
    // A selection, a package loaded or a menu opening may change what the items can do.
    QTreeView* view = window_.TreeView();
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TMainEditing::RefreshCommands);
    connect(view->model(), &QAbstractItemModel::modelReset, this, &TMainEditing::RefreshCommands);
    connect(commands_.mnuNode, &QMenu::aboutToShow, this, &TMainEditing::RefreshCommands);
    connect(commands_.popMnuMainview, &QMenu::aboutToShow, this, &TMainEditing::RefreshCommands);
    RefreshCommands();
}

void TMainEditing::ConnectCommands() {
    const TMainCommands& c = commands_;
    const auto bind = [this](std::initializer_list<QAction*> items,
                             const std::function<void()>& command, bool finishName = true) {
        for (QAction* item : items)
            connect(item, &QAction::triggered, this, [this, command, finishName] {
                // A name being typed is applied first, so that it is journaled before
                // the command and the command sees it.
                if (finishName) window_.TreeMian().FinishEditingName();
                command();
                RefreshCommands();
            });
    };
    bind({c.mnuUndo, c.ToolBtnUndo}, [this] { editor_.Undo(); });
    bind({c.mnuRedo, c.ToolBtnRedo}, [this] { editor_.Redo(); });
    bind({c.mnuNewRootNode, c.popMnuBtnNewRootNode}, [this] { editor_.AddRootNode(); });
    bind({c.mnuNewChildNode, c.popMnuBtnNewChildNode}, [this] { editor_.AddChildNode(); });
    bind({c.mnuRename, c.popMnuBtnRename}, [this] { EditName(package_.Tree().Selected()); });
    bind({c.MnuEmptyRecycle, c.popMnuBtnEmptyRecycle}, [this] { editor_.EmptyRecycleBin(); });
    bind({c.mnuDelete}, [this] {
        if (window_.Focus() == TfrmMain::FocusArea::Tree) editor_.DeleteSelected(false);
        if (window_.Focus() == TfrmMain::FocusArea::Links) DeleteSelectedLink();
    });
    bind({c.popMnuBtnDelete}, [this] { editor_.DeleteSelected(false); });
    bind({c.popMnulstLinkDelete}, [this] { DeleteSelectedLink(); });
    bind({c.mnuProperty, c.ToolBtnProperty}, [this] {
        if (window_.Focus() == TfrmMain::FocusArea::Tree) EditProperty(0);
        if (window_.Focus() == TfrmMain::FocusArea::Links) EditSelectedLinkProperty();
    });
    bind({c.popMnuBtnProperty}, [this] { EditProperty(0); });
    bind({c.popMnulstLinkProperty}, [this] { EditSelectedLinkProperty(); });
    // The name being typed is a text box of its own for these.
    const bool keepName = false;
    bind(
        {c.mnuCut}, [this] { TextOrNodeCommand(TextBoxCommand::Cut, &TNodeEditor::Cut); },
        keepName);
    bind(
        {c.mnuCopy}, [this] { TextOrNodeCommand(TextBoxCommand::Copy, &TNodeEditor::Copy); },
        keepName);
    bind(
        {c.mnuPaste}, [this] { TextOrNodeCommand(TextBoxCommand::Paste, &TNodeEditor::Paste); },
        keepName);
    bind({c.popMnuBtnCut}, [this] { NodeCommandInTree(&TNodeEditor::Cut); });
    bind({c.popMnuBtnCopy}, [this] { NodeCommandInTree(&TNodeEditor::Copy); });
    bind({c.popMnuBtnPaste}, [this] { NodeCommandInTree(&TNodeEditor::Paste); });
    bind({c.mnuLinkNode, c.ToolBtnLinkNode}, [this] { HyperlinkAsPaste(); });
}

void TMainEditing::TextOrNodeCommand(TextBoxCommand text, void (TNodeEditor::*node)()) {
    RunTextBoxCommand(window_.focusWidget(), text);
    NodeCommandInTree(node);
}

void TMainEditing::NodeCommandInTree(void (TNodeEditor::*node)()) {
    if (window_.Focus() == TfrmMain::FocusArea::Tree) (editor_.*node)();
}

void TMainEditing::HyperlinkAsPaste() {
    switch (window_.Focus()) {
        case TfrmMain::FocusArea::Tree:
            editor_.HyperlinkAsPasteInTree();
            break;
        case TfrmMain::FocusArea::Links:
            editor_.HyperlinkAsPasteInLinks();
            break;
        case TfrmMain::FocusArea::Neither:
            break;
    }
}

void TMainEditing::EditProperty(int startIndex) {
    TNode* node = package_.Tree().Selected();
    if (!node || IsSpecialNode(node)) return;
    SetLinkerFile(package_, package_.Journal(), *this, node, startIndex, &window_, runModal_);
}

void TMainEditing::EditSelectedLinkProperty() {
    EditProperty(std::max(window_.LinksList()->SelectedDisplayPosition(), 0));
}

void TMainEditing::DeleteSelectedLink() {
    const int position = window_.LinksList()->SelectedDisplayPosition();
    if (position > 0) editor_.DeleteLink(position);
}

void TMainEditing::DeleteSelected(bool forGood) {
    editor_.DeleteSelected(forGood);
    RefreshCommands();
}

void TMainEditing::RefreshCommands() {
    const TNodeTree& tree = package_.Tree();
    TMainCommands::EditState state;
    state.treeHasNodes = !tree.IsEmpty();
    state.specialSelected = IsSpecialNode(tree.Selected());
    state.clipboardHolds = !clipboard_.IsEmpty();
    state.copiedSourceExists = clipboard_.CopiedSource(tree) != nullptr;
    commands_.RefreshEditItems(state);
}

void TMainEditing::ShowJournalCommands() {
    const TUndoJournal& journal = package_.Journal();
    commands_.ShowUndo(journal.UndoCommand().caption, journal.UndoCommand().enabled);
    commands_.ShowRedo(journal.RedoCommand().caption, journal.RedoCommand().enabled);
}

void TMainEditing::SelectNode(TNode* node) {
    window_.SelectNode(node);
}

void TMainEditing::ShowNode(TNode* node) {
    window_.ShowNode(node);
}

void TMainEditing::EditName(TNode* node) {
    window_.TreeMian().EditName(node);
}

void TMainEditing::ShowEmptyTree() {
    window_.ShowEmptyTree();
}

}  // namespace tavlo
