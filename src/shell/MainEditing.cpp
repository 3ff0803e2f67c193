#include "shell/MainEditing.h"

#include <algorithm>
#include <functional>

#include "common/PersonInterface.h"
#include "editing/NodeEdits.h"
#include "editing/ui/Setlinkerfileform.h"
#include "packages/OpenPackage.h"
#include "shell/MainCommands.h"
#include "shell/MainWindowHost.h"
#include "shell/TreeMian.h"
#include "shell/ui/LinksList.h"

namespace tavlo {

TMainEditing::TMainEditing(QWidget& window, MainWindowHost& host, OpenPackage& package,
                           TMainCommands& commands, TtreeMian& tree,
                           const TlstRelativelyLink& links, PersonInterface& person)
    : window_(window),
      host_(host),
      commands_(commands),
      package_(package),
      person_(person),
      tree_(tree),
      links_(links),
      editor_(package_, package_.Journal(), clipboard_, *this, person_),
      laying_(package_, package_.Journal(), *this, person_),
      treeDrop_(package_, package_.Journal(), *this, person_),
      listDrop_(package_, package_.Journal(), *this, person_) {
    journalHeard_ = package_.Journal().OnCommandsChanged([this] { ShowJournalCommands(); });
    ShowJournalCommands();
    ConnectCommands();
}

void TMainEditing::ConnectCommands() {
    const auto bind = [this](NodeCommand command, const std::function<void(FocusArea)>& run,
                             bool finishName = true) {
        commands_.Connect(command, [this, run, finishName](FocusArea area) {
            // A name being typed is applied first, so that it is journaled before the
            // command and the command sees it.
            if (finishName) tree_.FinishEditingName();
            run(area);
            RefreshCommands();
        });
    };
    bind(NodeCommand::Undo, [this](FocusArea) { editor_.Undo(); });
    bind(NodeCommand::Redo, [this](FocusArea) { editor_.Redo(); });
    bind(NodeCommand::AddRootNode, [this](FocusArea) { editor_.AddRootNode(); });
    bind(NodeCommand::AddChildNode, [this](FocusArea) { editor_.AddChildNode(Selected()); });
    bind(NodeCommand::Rename, [this](FocusArea) { EditName(package_.Selected()); });
    bind(NodeCommand::EmptyRecycleBin, [this](FocusArea) { editor_.EmptyRecycleBin(); });
    bind(NodeCommand::Delete, [this](FocusArea area) {
        if (area == FocusArea::Tree) editor_.Delete(Selected(), false);
        if (area == FocusArea::Links) DeleteSelectedLink();
    });
    bind(NodeCommand::Property, [this](FocusArea area) {
        if (area == FocusArea::Tree) EditProperty(0);
        if (area == FocusArea::Links) EditSelectedLinkProperty();
    });
    // The name being typed is a text box of its own for these.
    const bool keepName = false;
    const auto cut = [this](TNode* node) { editor_.Cut(node); };
    const auto copy = [this](TNode* node) { editor_.Copy(node); };
    const auto paste = [this](TNode* node) { editor_.Paste(node); };
    const auto clipboard = [=, this](NodeCommand command, TextBoxCommand text,
                                     const std::function<void(TNode*)>& node) {
        bind(
            command, [=, this](FocusArea area) { ClipboardCommand(area, text, node); }, keepName);
    };
    clipboard(NodeCommand::Cut, TextBoxCommand::Cut, cut);
    clipboard(NodeCommand::Copy, TextBoxCommand::Copy, copy);
    clipboard(NodeCommand::Paste, TextBoxCommand::Paste, paste);
    bind(NodeCommand::HyperlinkAsPaste, [this](FocusArea area) { HyperlinkAsPaste(area); });
}

void TMainEditing::ClipboardCommand(FocusArea area, TextBoxCommand text,
                                    const std::function<void(TNode*)>& node) {
    // Outside both lists the focus is in a text box, or in nothing that takes the command.
    if (area == FocusArea::Neither) RunTextBoxCommand(window_.focusWidget(), text);
    if (area == FocusArea::Tree) node(Selected());
}

void TMainEditing::HyperlinkAsPaste(FocusArea area) {
    switch (area) {
        case FocusArea::Tree:
            editor_.HyperlinkAsPasteInTree(Selected());
            break;
        case FocusArea::Links:
            editor_.HyperlinkAsPasteInLinks(Selected());
            break;
        case FocusArea::Neither:
            break;
    }
}

void TMainEditing::EditProperty(int startIndex) {
    TNode* node = package_.Selected();
    if (!node || IsSpecialNode(node)) return;
    SetLinkerFile(package_, package_.Journal(), *this, person_, node, startIndex, &window_,
                  runModal_);
}

void TMainEditing::EditSelectedLinkProperty() {
    EditProperty(std::max(links_.SelectedDisplayPosition(), 0));
}

void TMainEditing::DeleteSelectedLink() {
    const int position = links_.SelectedDisplayPosition();
    if (position > 0) editor_.DeleteLink(Selected(), position);
}

void TMainEditing::DeleteSelected(bool forGood) {
    editor_.Delete(Selected(), forGood);
    RefreshCommands();
}

void TMainEditing::RefreshCommands() {
    host_.RefreshCommandStates();
}

void TMainEditing::ShowJournalCommands() {
    const TUndoJournal& journal = package_.Journal();
    commands_.ShowUndoCaptions(journal.UndoCommand().caption, journal.RedoCommand().caption);
    RefreshCommands();
}

void TMainEditing::SelectNode(TNode* node) {
    host_.SelectNode(node);
}

void TMainEditing::ShowNode(TNode* node) {
    host_.ShowNode(node);
}

void TMainEditing::EditName(TNode* node) {
    tree_.EditName(node);
}

void TMainEditing::ShowEmptyTree() {
    host_.ShowEmptyTree();
}

void TMainEditing::ShowSelectedNode() {
    host_.ShowNode(Selected());
}

TNode* TMainEditing::Selected() const {
    return package_.Selected();
}

}  // namespace tavlo
