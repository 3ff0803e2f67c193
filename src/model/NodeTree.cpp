#include "model/NodeTree.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "model/SiblingOrder.h"

namespace tavlo {

namespace {

// Calls f for the node and every node below it, without deep recursion.
template <typename F>
void ForSubtree(TNode* root, F&& f) {
    std::vector<TNode*> pending{root};
    while (!pending.empty()) {
        TNode* node = pending.back();
        pending.pop_back();
        f(node);
        for (int row = node->ChildCount() - 1; row >= 0; --row) pending.push_back(node->Child(row));
    }
}

}  // namespace

TNodeTree::TNodeTree() {
    top_.tree_ = this;
}

TNodeTree::~TNodeTree() = default;

TNode& TNodeTree::SiblingsOf(const TNode* parent) const {
    return parent ? const_cast<TNode&>(*parent) : top_;
}

void TNodeTree::Renumber(TNode& parent, int fromRow) {
    for (int row = fromRow; row < parent.ChildCount(); ++row) parent.Child(row)->row_ = row;
}

void TNodeTree::Attach(TNode& parent, int row, std::unique_ptr<TNode> node) {
    if (row < 0 || row > parent.ChildCount()) row = parent.ChildCount();
    node->parent_ = &parent;
    parent.children_.insert(parent.children_.begin() + row, std::move(node));
    Renumber(parent, row);
    Changed();
}

std::unique_ptr<TNode> TNodeTree::Detach(TNode* node) {
    TNode& parent = *node->parent_;
    const int row = node->row_;
    std::unique_ptr<TNode> owned = std::move(parent.children_[static_cast<size_t>(row)]);
    parent.children_.erase(parent.children_.begin() + row);
    Renumber(parent, row);
    owned->parent_ = nullptr;
    Changed();
    return owned;
}

TNode* TNodeTree::Insert(TNode* parent, int row, QAnyStringView text) {
    auto node = std::make_unique<TNode>();
    node->text_ = text;
    return Adopt(parent, row, std::move(node));
}

TNode* TNodeTree::Adopt(TNode* parent, int row, std::unique_ptr<TNode> node) {
    TNode& list = SiblingsOf(parent);
    if (row < 0 || row > list.ChildCount()) row = list.ChildCount();
    Notify([&](TreeObserver& o) { o.NodesAboutToBeInserted(parent, row, row); });
    TNode* raw = node.get();
    ForSubtree(raw, [&](TNode* n) {
        n->tree_ = this;
        ++count_;
    });
    Attach(list, row, std::move(node));
    Notify([](TreeObserver& o) { o.NodesInserted(); });
    return raw;
}

std::unique_ptr<TNode> TNodeTree::Take(TNode* node) {
    if (!node || node->tree_ != this) return nullptr;
    Notify([&](TreeObserver& o) { o.NodeAboutToBeRemoved(node->Parent(), node->Row()); });
    bool selectionGone = false;
    ForSubtree(node, [&](TNode* n) {
        n->tree_ = nullptr;
        selectionGone |= n == selected_;
        --count_;
    });
    std::unique_ptr<TNode> owned = Detach(node);
    Notify([](TreeObserver& o) { o.NodeRemoved(); });
    if (selectionGone) Select(nullptr);
    return owned;
}

bool TNodeTree::Move(TNode* node, TNode* parent, int row) {
    for (const TNode* p = parent; p; p = p->Parent())
        if (p == node) return false;
    TNode& from = *node->parent_;
    TNode& to = SiblingsOf(parent);
    const int fromRow = node->Row();
    if (row < 0 || row > to.ChildCount() - (&from == &to ? 1 : 0))
        row = to.ChildCount() - (&from == &to ? 1 : 0);
    if (&from == &to && row == fromRow) return true;
    // Qt counts the destination row before the node leaves its list.
    const int viewRow = (&from == &to && row > fromRow) ? row + 1 : row;
    Notify(
        [&](TreeObserver& o) { o.NodeAboutToBeMoved(node->Parent(), fromRow, parent, viewRow); });
    Attach(to, row, Detach(node));
    Notify([](TreeObserver& o) { o.NodeMoved(); });
    return true;
}

void TNodeTree::Clear() {
    BeginReset();
    top_.children_.clear();
    count_ = 0;
    selected_ = nullptr;
    Changed();
    EndReset();
}

void TNodeTree::SetText(TNode* node, QAnyStringView text) {
    node->text_ = text;
    NotifyChanged(node);
}

void TNodeTree::NotifyChanged(TNode* node) {
    Notify([&](TreeObserver& o) { o.NodeChanged(node); });
}

bool TNodeTree::SortList(TNode& parent, const std::function<void()>& beforeChange) {
    if (parent.children_.size() < 2) return false;
    if (!SortSiblings(parent.children_, beforeChange)) return false;
    Renumber(parent, 0);
    Changed();
    return true;
}

void TNodeTree::SortChildren(TNode* parent) {
    // Announce only a list that really changes, so views keep their state otherwise.
    if (SortList(SiblingsOf(parent),
                 [this] { Notify([](TreeObserver& o) { o.LayoutAboutToChange(); }); }))
        Notify([](TreeObserver& o) { o.LayoutChanged(); });
}

void TNodeTree::SortAll() {
    Notify([](TreeObserver& o) { o.LayoutAboutToChange(); });
    SortLists();
    Notify([](TreeObserver& o) { o.LayoutChanged(); });
}

void TNodeTree::SortLists() {
    // Every list is sorted on its own, so a large tree shares its lists between two
    // threads. They take the lists of the nodes in pre-order a chunk at a time, after one
    // of them has sorted the roots, which are often the longest list by far.
    EnsureIndex();
    std::atomic<int> nextChunk{0};
    const auto sortLists = [this, &nextChunk] {
        constexpr int kChunk = 2048;
        for (int from; (from = nextChunk.fetch_add(kChunk, std::memory_order_relaxed)) < count_;) {
            for (int i = from; i < std::min(from + kChunk, count_); ++i) {
                TNode& node = *preorder_[size_t(i)];
                if (node.children_.size() >= 2 && SortSiblings(node.children_)) Renumber(node, 0);
            }
        }
    };
    const auto sortRootsThenLists = [this, &sortLists] {
        if (top_.children_.size() >= 2 && SortSiblings(top_.children_)) Renumber(top_, 0);
        sortLists();
    };
    constexpr int kWorthASecondThread = 50000;
    if (count_ >= kWorthASecondThread && std::thread::hardware_concurrency() > 1) {
        std::thread other(sortLists);
        sortRootsThenLists();
        other.join();
    } else {
        sortRootsThenLists();
    }
    Changed();
}

void TNodeTree::Select(TNode* node) {
    if (node == selected_) return;
    selected_ = node;
    Notify([&](TreeObserver& o) { o.SelectionChanged(node); });
}

void TNodeTree::BeginReset() {
    if (resetDepth_++ == 0)
        for (TreeObserver* o : observers_) o->TreeAboutToBeReset();
}

void TNodeTree::EndReset() {
    if (--resetDepth_ == 0)
        for (TreeObserver* o : observers_) o->TreeReset();
}

void TNodeTree::AddObserver(TreeObserver* observer) {
    observers_.push_back(observer);
}

void TNodeTree::RemoveObserver(TreeObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void TNodeTree::EnsureIndex() const {
    if (indexValid_) return;
    preorder_.clear();
    // With room to spare: a few nodes more must not cost a second large index, which
    // would be allocated before the first is freed.
    if (preorder_.capacity() < size_t(count_))
        preorder_.reserve(size_t(count_) + size_t(count_) / 8);
    ForSubtree(&top_, [&](TNode* n) {
        if (n == &top_) return;
        n->absoluteIndex_ = static_cast<int>(preorder_.size());
        preorder_.push_back(n);
    });
    indexValid_ = true;
}

int TNodeTree::AbsoluteIndex(const TNode* node) const {
    if (!node || node->tree_ != this) return -1;
    EnsureIndex();
    return node->absoluteIndex_;
}

TNode* TNodeTree::NodeAt(int index) const {
    if (index < 0 || index >= count_) return nullptr;
    EnsureIndex();
    return preorder_[static_cast<size_t>(index)];
}

}  // namespace tavlo
