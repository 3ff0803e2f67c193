#include "model/ui/NodeTreeModel.h"

#include <QCoreApplication>
#include <QMimeData>
#include <utility>

namespace tavlo {

namespace {

const QString kNodeDragType = QStringLiteral("application/x-tavlo-node");

}  // namespace

NodeTreeModel::NodeTreeModel(TNodeTree& tree, QObject* parent)
    : QAbstractItemModel(parent), tree_(tree) {
    tree_.AddObserver(this);
}

NodeTreeModel::~NodeTreeModel() {
    tree_.RemoveObserver(this);
}

TNode* NodeTreeModel::NodeOf(const QModelIndex& index) {
    return static_cast<TNode*>(index.internalPointer());
}

QModelIndex NodeTreeModel::IndexOf(const TNode* node) const {
    if (!node || node->Tree() != &tree_) return {};
    return createIndex(node->Row(), 0, const_cast<TNode*>(node));
}

QModelIndex NodeTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const TNode* parentNode = NodeOf(parent);
    if (column != 0 || row < 0 || row >= tree_.ChildCount(parentNode)) return {};
    TNode* child = tree_.Child(parentNode, row);
    lastHanded_ = {child, parentNode, row, tree_.StructureVersion()};
    return createIndex(row, 0, child);
}

QModelIndex NodeTreeModel::parent(const QModelIndex& child) const {
    const TNode* node = NodeOf(child);
    return node ? IndexOf(node->Parent()) : QModelIndex();
}

int NodeTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) return 0;
    return tree_.ChildCount(NodeOf(parent));
}

int NodeTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool NodeTreeModel::hasChildren(const QModelIndex& parent) const {
    const TNode* node = NodeOf(parent);
    if (!node) return parent.column() <= 0 && !tree_.IsEmpty();
    if (parent.column() > 0) return false;
    // A view lays out its rows by making each one's index and asking straight away: the
    // list answers from its table, and the node itself is never read.
    if (node == lastHanded_.node && lastHanded_.version == tree_.StructureVersion())
        return tree_.ChildHasChildren(lastHanded_.parent, lastHanded_.row);
    return node->HasChildren();
}

QVariant NodeTreeModel::data(const QModelIndex& index, int role) const {
    const TNode* node = NodeOf(index);
    if (!node) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
        case Qt::ToolTipRole:
            return node->Text();
        case Qt::DecorationRole:
            return icons_ ? QVariant(icons_(*node)) : QVariant();
        default:
            return {};
    }
}

Qt::ItemFlags NodeTreeModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractItemModel::flags(index);
    if (rename_ && index.isValid()) flags |= Qt::ItemIsEditable;
    if (index.isValid()) flags |= Qt::ItemIsDragEnabled;
    return flags;
}

bool NodeTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    TNode* node = NodeOf(index);
    if (role != Qt::EditRole || !node || !rename_) return false;
    // The tree tells of the new name and the node's new row itself.
    return rename_(node, value.toString());
}

QStringList NodeTreeModel::mimeTypes() const {
    return {kNodeDragType};
}

QByteArray NodeTreeModel::DragOrigin() const {
    // The process and the model: another window or another instance gives another one.
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
           QByteArray::number(reinterpret_cast<quintptr>(this));
}

QMimeData* NodeTreeModel::mimeData(const QModelIndexList& indexes) const {
    if (indexes.isEmpty()) return nullptr;
    auto* data = new QMimeData;
    data->setData(kNodeDragType, DragOrigin());
    return data;
}

bool NodeTreeModel::IsOwnDrag(const QMimeData* data) const {
    return data && data->data(kNodeDragType) == DragOrigin();
}

bool NodeTreeModel::IsNodeDrag(const QMimeData* data) {
    return data && data->hasFormat(kNodeDragType);
}

void NodeTreeModel::NodesAboutToBeInserted(TNode* parent, int first, int last) {
    beginInsertRows(IndexOf(parent), first, last);
}

void NodeTreeModel::NodeAboutToBeRemoved(TNode* parent, int row) {
    beginRemoveRows(IndexOf(parent), row, row);
}

void NodeTreeModel::NodeAboutToBeMoved(TNode* fromParent, int fromRow, TNode* toParent, int toRow) {
    beginMoveRows(IndexOf(fromParent), fromRow, fromRow, IndexOf(toParent), toRow);
}

void NodeTreeModel::LayoutAboutToChange() {
    emit layoutAboutToBeChanged();
    layoutPersistent_ = persistentIndexList();
}

void NodeTreeModel::LayoutChanged() {
    // A sort keeps every node and its parent; only rows change, and the node knows its row.
    QModelIndexList moved;
    moved.reserve(layoutPersistent_.size());
    for (const QModelIndex& old : layoutPersistent_)
        moved << createIndex(NodeOf(old)->Row(), old.column(), old.internalPointer());
    changePersistentIndexList(layoutPersistent_, moved);
    layoutPersistent_.clear();
    emit layoutChanged();
}

void NodeTreeModel::NodeChanged(TNode* node) {
    // A view finds a changed row by searching its rows, which in a long tree costs more
    // than painting: a burst of changes (thousands of replaced paths) repaints the views
    // once when it ends instead.
    if (changesThisTurn_++ == 0)
        QMetaObject::invokeMethod(this, &NodeTreeModel::ChangesEnded, Qt::QueuedConnection);
    if (changesThisTurn_ > kChangesShownOneByOne) return;
    const QModelIndex index = IndexOf(node);
    emit dataChanged(index, index);
}

void NodeTreeModel::ChangesEnded() {
    if (std::exchange(changesThisTurn_, 0) <= kChangesShownOneByOne) return;
    // Told of a range, a tree view would walk every row it has laid out, such as every root
    // of a large package: each view showing this model draws what it shows anew instead.
    emit RepaintWanted();
}

void NodeTreeModel::ShowIn(QAbstractItemView& view) {
    view.setModel(this);
    QWidget* viewport = view.viewport();
    connect(this, &NodeTreeModel::RepaintWanted, viewport, [viewport] { viewport->update(); });
}

}  // namespace tavlo
