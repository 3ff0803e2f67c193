#pragma once

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QIcon>
#include <functional>

#include "model/NodeTree.h"

namespace tavlo {

// Shows a core tree to a QTreeView. The tree is the truth: this model only forwards
// its notifications and answers from it, so a local change never rebuilds the view.
class NodeTreeModel : public QAbstractItemModel, private TreeObserver {
    Q_OBJECT
  public:
    // The icon a node is drawn with, from its role and first link.
    using IconOfNode = std::function<QIcon(const TNode& node)>;
    // Gives the node the name typed in place; false when the name is refused and the
    // node keeps its own.
    using RenameNode = std::function<bool(TNode* node, const QString& typed)>;

    explicit NodeTreeModel(TNodeTree& tree, QObject* parent = nullptr);
    ~NodeTreeModel() override;

    void SetIconSource(IconOfNode icons) { icons_ = std::move(icons); }
    // Names become editable in place once someone takes the edited text.
    void SetRenamer(RenameNode rename) { rename_ = std::move(rename); }

    QModelIndex IndexOf(const TNode* node) const;
    static TNode* NodeOf(const QModelIndex& index);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Shows the model in the view, which then draws anew at the end of a burst of
    // changes (see ChangesEnded).
    void ShowIn(QAbstractItemView& view);

    // A dragged node carries the model it came from, so that a drop can tell a node of
    // its own tree from one of another window or program.
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    // True when the data holds a node dragged from this model.
    bool IsOwnDrag(const QMimeData* data) const;
    // True when the data holds a node dragged from a tree of nodes, this one or another.
    static bool IsNodeDrag(const QMimeData* data);

  signals:
    // A burst of changes ended: the views showing this model draw what they show anew.
    void RepaintWanted();

  private:
    QByteArray DragOrigin() const;
    void NodesAboutToBeInserted(TNode* parent, int first, int last) override;
    void NodesInserted() override { endInsertRows(); }
    void NodeAboutToBeRemoved(TNode* parent, int row) override;
    void NodeRemoved() override { endRemoveRows(); }
    void NodeAboutToBeMoved(TNode* fromParent, int fromRow, TNode* toParent, int toRow) override;
    void NodeMoved() override { endMoveRows(); }
    void LayoutAboutToChange() override;
    void LayoutChanged() override;
    void NodeChanged(TNode* node) override;
    void ChangesEnded();
    void TreeAboutToBeReset() override { beginResetModel(); }
    void TreeReset() override { endResetModel(); }

    TNodeTree& tree_;
    IconOfNode icons_;
    RenameNode rename_;
    QModelIndexList layoutPersistent_;
    // Each costs a view a search of its rows: a slice of a long edit that lets the events
    // run between slices tells no more than these.
    static constexpr int kChangesShownOneByOne = 8;
    int changesThisTurn_ = 0;  // node changes told since the event loop last ran
    // The index last made, with the structure it was made in.
    struct HandedIndex {
        const TNode* node = nullptr;
        const TNode* parent = nullptr;
        int row = 0;
        uint64_t version = 0;
    };
    mutable HandedIndex lastHanded_;
};

}  // namespace tavlo
