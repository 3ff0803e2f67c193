#include "model/NodeTree.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "common/ThreadIfAny.h"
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

// From this many children on, a list keeps running sums of its subtree sizes; a shorter
// one is summed child by child.
constexpr int kSummedList = 32;

// A lookup from the subtree sizes costs about as much as putting this many nodes into
// the pre-order array. After a change the array is rebuilt once the lookups have cost
// about as much as the rebuild, which bounds a walk over every position to twice the cost
// of a rebuild.
constexpr int kNodesPerLookup = 48;

// Every change walks up to the top to keep the sizes of the ancestors' subtrees. A tree
// deeper than this, such as a chain built node by node, would pay more for the walks than
// for rebuilding the pre-order array: it stops keeping sizes until the next rebuild.
constexpr int kDeepestSizedLevel = 1024;

// A child's byte in its long list's table: whether it has children, and the first
// character of its name case-folded when that is ASCII, 0 otherwise.
constexpr uint8_t kHasChildren = 0x80;
constexpr uint8_t kNameStart = 0x7F;

uint8_t FactsOf(const TNode& child) {
    const QUtf8StringView name = child.Utf8Text();
    const auto first = name.isEmpty() ? 0x80u : static_cast<unsigned char>(name[0]);
    const auto start =
        first < 0x80 ? static_cast<uint8_t>(QChar::toCaseFolded(char16_t(first))) : 0;
    return static_cast<uint8_t>((child.HasChildren() ? kHasChildren : 0) | start);
}

}  // namespace

TNodeTree::TNodeTree() {
    top_.tree_ = this;
}

TNodeTree::~TNodeTree() = default;

TNode& TNodeTree::SiblingsOf(const TNode* parent) const {
    return parent ? const_cast<TNode&>(*parent) : top_;
}

void TNodeTree::Renumber(TNode& parent, int fromRow, int endRow) {
    for (int row = fromRow; row < endRow; ++row) parent.Child(row)->row_ = row;
}

void TNodeTree::Attach(TNode& parent, int row, std::unique_ptr<TNode> node) {
    if (row < 0 || row > parent.ChildCount()) row = parent.ChildCount();
    const int size = node->subtreeSize_;
    node->parent_ = &parent;
    if (std::vector<uint8_t>* facts = KeptChildFacts(parent))
        facts->insert(facts->begin() + row, FactsOf(*node));
    parent.children_.insert(parent.children_.begin() + row, std::move(node));
    if (parent.children_.size() == 1) NoteListFilled(parent, true);
    Renumber(parent, row, parent.ChildCount());
    if (PrefixSums* sums = KeptSizeSums(parent)) sums->Insert(row, size);
    AddToSubtreeSizes(parent, size);
    Changed();
}

std::unique_ptr<TNode> TNodeTree::Detach(TNode* node) {
    TNode& parent = *node->parent_;
    const int row = node->row_;
    std::unique_ptr<TNode> owned = std::move(parent.children_[static_cast<size_t>(row)]);
    parent.children_.erase(parent.children_.begin() + row);
    if (std::vector<uint8_t>* facts = KeptChildFacts(parent)) facts->erase(facts->begin() + row);
    if (parent.children_.empty()) NoteListFilled(parent, false);
    Renumber(parent, row, parent.ChildCount());
    if (PrefixSums* sums = KeptSizeSums(parent)) sums->Erase(row);
    AddToSubtreeSizes(parent, -owned->subtreeSize_);
    owned->parent_ = nullptr;
    Changed();
    return owned;
}

void TNodeTree::Reorder(TNode& parent, int from, int to) {
    const auto moveWithin = [from, to](auto& list) {
        const auto at = [&list](int row) { return list.begin() + row; };
        if (from < to)
            std::rotate(at(from), at(from + 1), at(to + 1));
        else
            std::rotate(at(to), at(from), at(from + 1));
    };
    moveWithin(parent.children_);
    if (std::vector<uint8_t>* facts = KeptChildFacts(parent)) moveWithin(*facts);
    Renumber(parent, std::min(from, to), std::max(from, to) + 1);
    if (PrefixSums* sums = KeptSizeSums(parent)) sums->Move(from, to);
    Changed();
}

void TNodeTree::AddToSubtreeSizes(TNode& from, int delta) {
    if (!sizesKept_) return;
    int level = 0;
    for (TNode* node = &from; node; node = node->parent_) {
        if (++level > kDeepestSizedLevel) {
            StopKeepingSizes();
            return;
        }
        node->subtreeSize_ += delta;
        if (!node->parent_) break;
        if (PrefixSums* sums = KeptSizeSums(*node->parent_)) sums->Add(node->row_, delta);
    }
}

void TNodeTree::StopKeepingSizes() {
    ForgetAllSizeSums();
    sizesKept_ = false;
}

void TNodeTree::CountSubtreeSizes(const std::vector<TNode*>& preorder) {
    for (TNode* node : preorder) node->subtreeSize_ = 1;
    for (auto node = preorder.rbegin(); node != preorder.rend(); ++node)
        if ((*node)->parent_) (*node)->parent_->subtreeSize_ += (*node)->subtreeSize_;
}

TNode* TNodeTree::Insert(TNode* parent, int row, QAnyStringView text) {
    std::unique_ptr<TNode> node(new (nodeSlabs_.Allocate(sizeof(TNode))) TNode);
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

std::unique_ptr<TNode> TNodeTree::CopyOf(const TNode& source) {
    // The sizes are copied with the nodes: a tree that stopped keeping them counts them.
    if (source.tree_) source.tree_->SubtreeSize(&source);
    const auto copyOne = [this](const TNode& from, TNode* parent) {
        std::unique_ptr<TNode> copy(new (nodeSlabs_.Allocate(sizeof(TNode))) TNode);
        copy->text_ = from.text_.View();
        copy->parent_ = parent;
        copy->row_ = from.row_;
        copy->subtreeSize_ = from.subtreeSize_;
        copy->stateIndex_ = from.stateIndex_;
        copy->CopyLinksOf(from, &nodeSlabs_);
        copy->children_.reserve(from.children_.size());
        return copy;
    };
    std::unique_ptr<TNode> top = copyOne(source, nullptr);
    std::vector<std::pair<const TNode*, TNode*>> pending{{&source, top.get()}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        for (const auto& child : from->children_) {
            TNode* copy = to->children_.emplace_back(copyOne(*child, to)).get();
            if (child->HasChildren()) pending.emplace_back(child.get(), copy);
        }
    }
    return top;
}

std::unique_ptr<TNode> TNodeTree::Take(TNode* node) {
    if (!node || node->tree_ != this) return nullptr;
    Notify([&](TreeObserver& o) { o.NodeAboutToBeRemoved(node->Parent(), node->Row()); });
    std::vector<TNode*> uncounted;  // the subtree, when this tree keeps no sizes
    ForSubtree(node, [&](TNode* n) {
        n->tree_ = nullptr;
        --count_;
        ForgetSizeSums(*n);
        ForgetChildFacts(*n);
        if (!sizesKept_) uncounted.push_back(n);
    });
    std::unique_ptr<TNode> owned = Detach(node);
    // The tree that adopts it relies on its sizes.
    CountSubtreeSizes(uncounted);
    Notify([](TreeObserver& o) { o.NodeRemoved(); });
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
    if (&from == &to)
        Reorder(to, fromRow, row);
    else
        Attach(to, row, Detach(node));
    Notify([](TreeObserver& o) { o.NodeMoved(); });
    return true;
}

void TNodeTree::Clear() {
    BeginReset();
    ForgetAllSizeSums();
    ForgetAllChildFacts();
    top_.children_.clear();
    top_.subtreeSize_ = 1;
    sizesKept_ = true;
    count_ = 0;
    ChangedEverywhere();
    EndReset();
}

void TNodeTree::SetText(TNode* node, QAnyStringView text) {
    node->text_ = text;
    if (std::vector<uint8_t>* facts = KeptChildFacts(*node->parent_))
        (*facts)[size_t(node->row_)] = FactsOf(*node);
    NotifyChanged(node);
    PlaceInOrder(node);
}

void TNodeTree::NotifyChanged(TNode* node) {
    Notify([&](TreeObserver& o) { o.NodeChanged(node); });
}

void TNodeTree::PlaceInOrder(TNode* node) {
    if (!node || node->tree_ != this) return;
    const int row = OrderedRow(node->parent_->children_, node->row_);
    if (row != node->row_) Move(node, node->Parent(), row);
}

bool TNodeTree::SortList(TNode& parent, const std::function<void()>& beforeChange) {
    if (parent.children_.size() < 2) return false;
    if (!SortSiblings(parent.children_, beforeChange)) return false;
    Renumber(parent, 0, parent.ChildCount());
    ForgetSizeSums(parent);
    ForgetChildFacts(parent);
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
                if (node.children_.size() >= 2 && SortSiblings(node.children_))
                    Renumber(node, 0, node.ChildCount());
            }
        }
    };
    const auto sortRootsThenLists = [this, &sortLists] {
        if (top_.children_.size() >= 2 && SortSiblings(top_.children_))
            Renumber(top_, 0, top_.ChildCount());
        sortLists();
    };
    constexpr int kWorthASecondThread = 50000;
    // Without a second thread this one takes every list.
    std::thread other;
    if (count_ >= kWorthASecondThread && std::thread::hardware_concurrency() > 1)
        other = ThreadIfAny(sortLists);
    sortRootsThenLists();
    if (other.joinable()) other.join();
    ForgetAllSizeSums();
    ForgetAllChildFacts();
    ChangedEverywhere();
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

PrefixSums* TNodeTree::KeptSizeSums(const TNode& parent) const {
    return parent.childSizesSummed_ ? &sizeSums_.find(&parent)->second : nullptr;
}

PrefixSums* TNodeTree::SizeSums(const TNode& parent) const {
    if (PrefixSums* kept = KeptSizeSums(parent)) return kept;
    if (parent.ChildCount() < kSummedList) return nullptr;
    std::vector<int> sizes;
    sizes.reserve(parent.children_.size());
    for (const auto& child : parent.children_) sizes.push_back(child->subtreeSize_);
    parent.childSizesSummed_ = true;
    return &sizeSums_.try_emplace(&parent, std::move(sizes)).first->second;
}

void TNodeTree::ForgetSizeSums(const TNode& parent) const {
    if (!parent.childSizesSummed_) return;
    sizeSums_.erase(&parent);
    parent.childSizesSummed_ = false;
}

void TNodeTree::ForgetAllSizeSums() {
    for (auto& [parent, sums] : sizeSums_) parent->childSizesSummed_ = false;
    sizeSums_.clear();
}

bool TNodeTree::ChildHasChildren(const TNode* parent, int row) const {
    const TNode& list = SiblingsOf(parent);
    if (list.ChildCount() < kSummedList) return list.Child(row)->HasChildren();
    return ChildFacts(list)[size_t(row)] & kHasChildren;
}

char16_t TNodeTree::ChildNameStart(const TNode* parent, int row) const {
    const TNode& list = SiblingsOf(parent);
    if (list.ChildCount() < kSummedList) return FactsOf(*list.Child(row)) & kNameStart;
    return ChildFacts(list)[size_t(row)] & kNameStart;
}

const std::vector<uint8_t>& TNodeTree::ChildFacts(const TNode& list) const {
    if (const std::vector<uint8_t>* kept = KeptChildFacts(list)) return *kept;
    std::vector<uint8_t> made;
    made.reserve(list.children_.size());
    for (const auto& child : list.children_) made.push_back(FactsOf(*child));
    list.childFactsKept_ = true;
    // Replacing whatever an earlier node at this address may have left.
    return childFacts_.insert_or_assign(&list, std::move(made)).first->second;
}

std::vector<uint8_t>* TNodeTree::KeptChildFacts(const TNode& parent) const {
    return parent.childFactsKept_ ? &childFacts_.find(&parent)->second : nullptr;
}

void TNodeTree::ForgetChildFacts(const TNode& parent) const {
    if (!parent.childFactsKept_) return;
    childFacts_.erase(&parent);
    parent.childFactsKept_ = false;
}

void TNodeTree::ForgetAllChildFacts() {
    for (auto& [parent, facts] : childFacts_) parent->childFactsKept_ = false;
    childFacts_.clear();
}

void TNodeTree::NoteListFilled(const TNode& parent, bool filled) {
    if (!parent.parent_) return;
    if (std::vector<uint8_t>* facts = KeptChildFacts(*parent.parent_)) {
        uint8_t& byte = (*facts)[size_t(parent.row_)];
        byte = static_cast<uint8_t>(filled ? byte | kHasChildren : byte & kNameStart);
    }
}

int TNodeTree::SizeBefore(const TNode& parent, int row) const {
    if (row == 0) return 0;
    if (PrefixSums* sums = SizeSums(parent)) return sums->Before(row);
    int size = 0;
    for (int r = 0; r < row; ++r) size += parent.Child(r)->subtreeSize_;
    return size;
}

PrefixSums::Hit TNodeTree::RowHolding(const TNode& parent, int offset) const {
    if (PrefixSums* sums = SizeSums(parent)) return sums->Holding(offset);
    PrefixSums::Hit hit{0, 0};
    for (;; ++hit.position) {
        const int size = parent.Child(hit.position)->subtreeSize_;
        if (offset < hit.before + size) return hit;
        hit.before += size;
    }
}

void TNodeTree::Changed() {
    // An edit is followed by a few lookups; a bulk change inside a reset by walks over
    // the whole tree, which may as well find a new array at once.
    if (resetDepth_ > 0)
        lookupsBeforeRebuild_ = 0;
    else if (indexValid_)
        lookupsBeforeRebuild_ = count_ / kNodesPerLookup;
    indexValid_ = false;
    ++structureVersion_;
}

void TNodeTree::ChangedEverywhere() {
    lookupsBeforeRebuild_ = 0;
    indexValid_ = false;
    ++structureVersion_;
}

bool TNodeTree::PreOrderAnswers() const {
    if (indexValid_) return true;
    if (sizesKept_ && lookupsBeforeRebuild_ > 0) {
        --lookupsBeforeRebuild_;
        return false;
    }
    EnsureIndex();
    return true;
}

void TNodeTree::EnsureIndex() const {
    if (indexValid_ && sizesKept_) return;
    preorder_.clear();
    // With room to spare: a few nodes more must not cost a second large index, which
    // would be allocated before the first is freed.
    if (preorder_.capacity() < size_t(count_))
        preorder_.reserve(size_t(count_) + size_t(count_) / 8);
    ForSubtree(&top_, [&](TNode* n) {
        if (n != &top_) preorder_.push_back(n);
    });
    if (!sizesKept_) {
        top_.subtreeSize_ = 1;
        CountSubtreeSizes(preorder_);
        sizesKept_ = true;
    }
    indexValid_ = true;
}

int TNodeTree::AbsoluteIndex(const TNode* node) const {
    if (!node || node->tree_ != this) return -1;
    if (!sizesKept_) EnsureIndex();
    // Each ancestor and the node itself come after their parent and after the subtrees
    // of their elder siblings.
    int index = -1;
    for (; node != &top_; node = node->parent_) index += 1 + SizeBefore(*node->parent_, node->row_);
    return index;
}

int TNodeTree::SubtreeSize(const TNode* node) const {
    if (!node || node->tree_ != this) return 0;
    if (!sizesKept_) EnsureIndex();
    return node->subtreeSize_;
}

int TNodeTree::RowStartingAt(const TNode* parent, int offset) const {
    const TNode& list = SiblingsOf(parent);
    if (!sizesKept_) EnsureIndex();
    const int total = list.subtreeSize_ - 1;
    if (offset < 0 || offset > total) return -1;
    if (offset == total) return list.ChildCount();
    const PrefixSums::Hit hit = RowHolding(list, offset);
    return hit.before == offset ? hit.position : -1;
}

TNode* TNodeTree::NodeAt(int index) const {
    if (index < 0 || index >= count_) return nullptr;
    if (PreOrderAnswers()) return preorder_[static_cast<size_t>(index)];
    // Down from the roots into the subtree that holds the index, whose top node takes
    // its first position.
    const TNode* parent = &top_;
    for (;;) {
        const PrefixSums::Hit hit = RowHolding(*parent, index);
        TNode* node = parent->Child(hit.position);
        index -= hit.before;
        if (index == 0) return node;
        index -= 1;
        parent = node;
    }
}

}  // namespace tavlo
