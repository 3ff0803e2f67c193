#pragma once

#include <optional>
#include <vector>

#include "editing/DroppedItems.h"
#include "editing/Laynode.h"
#include "model/NodeNaming.h"

namespace tavlo {

class EditHost;
class OpenPackage;
class TNode;
class PersonInterface;
class TUndoJournal;

// Receives one drop of files, folders or addresses on a control of the main window:
// BeginDrop, AddDroppedFile for each item in drop order, then EndDrop.
class TDropFile {
  public:
    virtual ~TDropFile() = default;

  protected:
    // person: sees the hourglass during a drop.
    explicit TDropFile(PersonInterface& person) : person_(person) {}

    // Runs the steps; nothing for a drop without items.
    void Receive(const std::vector<DroppedItem>& items);
    virtual void BeginDrop(const std::vector<DroppedItem>& items) = 0;
    virtual void AddDroppedFile(const DroppedItem& item) = 0;
    virtual void EndDrop() = 0;

  private:
    PersonInterface& person_;
};

// Drops on the tree: a new node per item, linking to it, where the point says (on a
// node's row: its last child; below the nodes: a root; in a node's indent: its sibling),
// in order among its siblings and named uniquely there. One journal group per drop; the
// last new node is opened for editing its name.
class TTreeviewDropFile final : public TDropFile {
  public:
    TTreeviewDropFile(OpenPackage& package, TUndoJournal& journal, EditHost& host,
                      PersonInterface& person);

    // Nothing for a drop without items.
    void HandleDrop(const std::vector<DroppedItem>& items, const DropPoint& point);

  private:
    void BeginDrop(const std::vector<DroppedItem>& items) override;
    void AddDroppedFile(const DroppedItem& item) override;
    void EndDrop() override;

    OpenPackage& package_;
    TUndoJournal& journal_;
    EditHost& host_;
    QStringList names_;  // of this drop's items, before they are made unique
    int nextName_ = 0;
    TNode* parent_ = nullptr;  // of the new nodes; none: roots
    std::optional<SiblingNames> siblingNames_;
    TNode* added_ = nullptr;  // the newest node of this drop
};

// Drops on the links list: a further link of the node the list shows per item, in one
// snapshot entry; nothing without a node.
class TListviewDropfile final : public TDropFile {
  public:
    TListviewDropfile(OpenPackage& package, TUndoJournal& journal, EditHost& host,
                      PersonInterface& person);

    // Nothing for a drop without items.
    void HandleDrop(const std::vector<DroppedItem>& items, TNode* node);

  private:
    void BeginDrop(const std::vector<DroppedItem>& items) override;
    void AddDroppedFile(const DroppedItem& item) override;
    void EndDrop() override;

    OpenPackage& package_;
    TUndoJournal& journal_;
    EditHost& host_;
    TNode* node_ = nullptr;  // the node whose list this drop extends
};

}  // namespace tavlo
