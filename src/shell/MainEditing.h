#pragma once

#include <QObject>
#include <functional>

#include "common/Subscribers.h"
#include "common/ui/ModalRunner.h"
#include "editing/DropFile.h"
#include "editing/EditHost.h"
#include "editing/Laynode.h"
#include "editing/NodeClipboard.h"
#include "editing/NodeEditor.h"
#include "shell/FocusArea.h"
#include "shell/ui/TextBoxCommand.h"

namespace tavlo {

class MainWindowHost;
class OpenPackage;
class TMainCommands;
class TlstRelativelyLink;
class TtreeMian;

// The editing commands of the main window: adding, renaming and deleting nodes, the node
// clipboard, and undo and redo on the journal of the package shown. Owns the node clipboard,
// which outlives every package the window shows, and keeps the captions and enabled states
// of the editing items.
class TMainEditing final : public QObject, public EditHost {
  public:
    // window: where the property editor opens and whose focused text box takes cut, copy
    // and paste outside both lists.
    TMainEditing(QWidget& window, MainWindowHost& host, OpenPackage& package,
                 TMainCommands& commands, TtreeMian& tree, const TlstRelativelyLink& links,
                 PersonInterface& person);

    TNodeEditor& Editor() { return editor_; }
    TNodeLaying& Laying() { return laying_; }
    TTreeviewDropFile& TreeDrop() { return treeDrop_; }
    TListviewDropfile& ListDrop() { return listDrop_; }
    const TNodeClipboard& Clipboard() const { return clipboard_; }

    // The editing items as the tree, its selection and the clipboard allow.
    void RefreshCommands();
    // The selected node to the recycle bin, or for good when it is in there; forGood:
    // for good wherever it is.
    void DeleteSelected(bool forGood);
    // How the property editor is shown: modally at the desktop, driven by a test.
    void SetModalRunner(ModalRunner run) { runModal_ = std::move(run); }

    void SelectNode(TNode* node) override;
    void ShowNode(TNode* node) override;
    void EditName(TNode* node) override;
    void ShowEmptyTree() override;
    // The node the commands act on: the tree's selection.
    TNode* Selected() const;
    void ShowSelectedNode() override;

  private:
    void ConnectCommands();
    void ShowJournalCommands();
    // Cut, copy and paste: on the tree the node command, outside both lists the focused
    // text box's own.
    void ClipboardCommand(FocusArea area, TextBoxCommand text,
                          const std::function<void(TNode*)>& node);
    void HyperlinkAsPaste(FocusArea area);
    // The property editor for the selected node, showing the record at startIndex first.
    void EditProperty(int startIndex);
    void EditSelectedLinkProperty();
    void DeleteSelectedLink();

    QWidget& window_;
    MainWindowHost& host_;
    TMainCommands& commands_;
    OpenPackage& package_;
    PersonInterface& person_;
    TtreeMian& tree_;
    const TlstRelativelyLink& links_;
    TNodeClipboard clipboard_;
    TNodeEditor editor_;
    TNodeLaying laying_;
    TTreeviewDropFile treeDrop_;
    TListviewDropfile listDrop_;
    ModalRunner runModal_ = ExecModal;
    Subscription journalHeard_;  // the package and its journal may outlive the window
};

}  // namespace tavlo
