#include "model/SiblingOrder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "model/LinkPath.h"
#include "model/NameCollation.h"
#include "model/Node.h"
#include "model/NodeName.h"

namespace tavlo {

namespace {

// Groups in their order among siblings.
enum Group {
    kHyperlinkGroup,
    kCategoryGroup,
    kUrlGroup,
    kFileGroup,
    kBookmarkGroup,
    kRecycleGroup
};

// Up to this many siblings, asking the collator directly beats making sort keys.
constexpr size_t kShortList = 64;

struct SortKey {
    Group group;
    QAnyStringView extension;  // kFileGroup only; empty when the path has none
    TNode* node;
    QStringView name;  // the node's name in UTF-16, as the collation takes it
};

// From the last dot of the last path element; works on UTF-8 and UTF-16 alike.
QAnyStringView ExtensionOf(QAnyStringView path) {
    return path.visit([](auto view) -> QAnyStringView {
        for (qsizetype i = view.size(); i-- > 0;) {
            const auto c = view.data()[i];
            if (c == '/' || c == '\\') break;
            if (c == '.') return view.sliced(i);
        }
        return {};
    });
}

// The key of a node whose first link has this kind and path.
SortKey KeyOfFirstLink(TNode* node, const QString& kind, QAnyStringView path) {
    if (kind == LinkKind::RecycleStation) return {kRecycleGroup, {}, node, {}};
    if (kind == LinkKind::BookMark) return {kBookmarkGroup, {}, node, {}};
    if (kind == LinkKind::Hyperlink) return {kHyperlinkGroup, {}, node, {}};
    if (path.isEmpty()) return {kCategoryGroup, {}, node, {}};
    if (IsUrl(path)) return {kUrlGroup, {}, node, {}};
    return {kFileGroup, ExtensionOf(path), node, {}};
}

SortKey KeyOf(TNode* node) {
    if (node->LinkCount() == 0) return {kCategoryGroup, {}, node, {}};
    const LinkFields first = node->LinkAt(0);
    return KeyOfFirstLink(node, first.kind, first.path);
}

// Everything but the names: the group, and within linked files the extension.
int CompareGroups(const SortKey& a, const SortKey& b) {
    if (a.group != b.group) return a.group < b.group ? -1 : 1;
    if (a.group != kFileGroup) return 0;
    // A path without an extension sorts after every path that has one.
    if (a.extension.isEmpty() != b.extension.isEmpty()) return a.extension.isEmpty() ? 1 : -1;
    return QAnyStringView::compare(a.extension, b.extension, Qt::CaseInsensitive);
}

int Compare(const SortKey& a, const SortKey& b) {
    const int byGroup = CompareGroups(a, b);
    return byGroup != 0 ? byGroup : NameCollation::Current().Compare(a.name, b.name);
}

// The keys of a sibling list, their names converted into one buffer kept between calls:
// a whole-tree sort would otherwise allocate for every node.
std::vector<SortKey>& KeysOf(const std::vector<std::unique_ptr<TNode>>& siblings) {
    thread_local std::vector<SortKey> keys;
    thread_local std::u16string names;
    thread_local std::vector<size_t> ends;
    keys.clear();
    names.clear();
    ends.clear();
    for (const auto& node : siblings) {
        keys.push_back(KeyOf(node.get()));
        AppendUtf16(node->Utf8Text(), names);
        ends.push_back(names.size());
    }
    size_t start = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        keys[i].name = QStringView(names.data() + start, qsizetype(ends[i] - start));
        start = ends[i];
    }
    return keys;
}

// A long list compares each node many times: it is ordered by keys instead, made once per
// node into one buffer (group, extension, then the collation's key of the name), with
// their first bytes kept inline so that most comparisons touch no other memory. The
// buffers are kept between calls: a whole-tree sort would otherwise allocate for every
// list.
class ListKeys {
  public:
    explicit ListKeys(const std::vector<std::unique_ptr<TNode>>& siblings);
    bool InOrder() const;
    // Puts the nodes in key order; stable.
    void Sort(std::vector<std::unique_ptr<TNode>>& siblings);

  private:
    struct Entry {
        uint64_t head;  // the key's first eight bytes, big-endian, zero-padded
        uint32_t offset;
        uint32_t length;
        TNode* node;
    };
    auto Less() const {
        return [this](const Entry& a, const Entry& b) {
            if (a.head != b.head) return a.head < b.head;
            return CompareKeys(KeyAt(a), KeyAt(b)) < 0;
        };
    }
    std::string_view KeyAt(const Entry& e) const { return {bytes_.data() + e.offset, e.length}; }

    static thread_local std::string bytes_;
    static thread_local std::vector<Entry> entries_;
};

thread_local std::string ListKeys::bytes_;
thread_local std::vector<ListKeys::Entry> ListKeys::entries_;

ListKeys::ListKeys(const std::vector<std::unique_ptr<TNode>>& siblings) {
    const NameCollation& collation = NameCollation::Current();
    thread_local std::u16string name;
    bytes_.clear();
    entries_.clear();
    entries_.reserve(siblings.size());
    for (const auto& node : siblings) {
        const SortKey key = KeyOf(node.get());
        const size_t offset = bytes_.size();
        bytes_.push_back(static_cast<char>(key.group));
        if (key.group == kFileGroup) {
            // Case-blind extension, ended by 0x00; none (0xFF) after every extension.
            if (key.extension.isEmpty()) {
                bytes_.push_back(static_cast<char>(0xFF));
            } else {
                AppendCaseFoldedKey(key.extension.toString(), bytes_);
                bytes_.push_back('\0');
            }
        }
        name.clear();
        AppendUtf16(node->Utf8Text(), name);
        collation.AppendKey(name, bytes_);
        unsigned char head[8] = {};
        std::memcpy(head, bytes_.data() + offset, std::min<size_t>(8, bytes_.size() - offset));
        uint64_t value = 0;
        for (unsigned char c : head) value = value << 8 | c;
        entries_.push_back({value, static_cast<uint32_t>(offset),
                            static_cast<uint32_t>(bytes_.size() - offset), node.get()});
    }
}

bool ListKeys::InOrder() const {
    return std::is_sorted(entries_.begin(), entries_.end(), Less());
}

void ListKeys::Sort(std::vector<std::unique_ptr<TNode>>& siblings) {
    std::stable_sort(entries_.begin(), entries_.end(), Less());
    for (auto& node : siblings) node.release();  // ownership moves back in the new order
    for (size_t i = 0; i < entries_.size(); ++i) siblings[i].reset(entries_[i].node);
}

// One node's key with its name, for comparing nodes one pair at a time.
class NamedKey {
  public:
    explicit NamedKey(const TNode& node)
        : name_(node.Text()), key_(KeyOf(const_cast<TNode*>(&node))) {
        key_.name = name_;
    }
    NamedKey(const NamedKey&) = delete;
    NamedKey& operator=(const NamedKey&) = delete;
    const SortKey& Key() const { return key_; }

  private:
    QString name_;
    SortKey key_;
};

// Binary search: the first row of [first, last) where holds is false, for a test that
// holds for a leading run of rows.
template <typename Test>
int FirstRowFailing(int first, int last, Test holds) {
    while (first < last) {
        const int middle = first + (last - first) / 2;
        if (holds(middle))
            first = middle + 1;
        else
            last = middle;
    }
    return first;
}

}  // namespace

int CompareSiblings(const TNode& a, const TNode& b) {
    return Compare(NamedKey(a).Key(), NamedKey(b).Key());
}

int OrderedRow(const std::vector<std::unique_ptr<TNode>>& siblings, int row) {
    const NamedKey node(*siblings[size_t(row)]);
    const auto sortsBefore = [&](int other) {
        return Compare(node.Key(), NamedKey(*siblings[size_t(other)]).Key()) < 0;
    };
    const auto sortsAfter = [&](int other) {
        return Compare(NamedKey(*siblings[size_t(other)]).Key(), node.Key()) < 0;
    };
    if (row > 0 && sortsBefore(row - 1))
        return FirstRowFailing(0, row, [&](int other) { return !sortsBefore(other); });
    const int count = static_cast<int>(siblings.size());
    // The node leaves its row, so the rows it passes move up by one.
    if (row + 1 < count && sortsAfter(row + 1))
        return FirstRowFailing(row + 1, count, sortsAfter) - 1;
    return row;
}

bool PathChangesGroup(const TNode& node, QAnyStringView firstPath) {
    if (node.LinkCount() == 0) return false;
    const LinkFields first = node.LinkAt(0);
    return CompareGroups(KeyOfFirstLink(nullptr, first.kind, first.path),
                         KeyOfFirstLink(nullptr, first.kind, firstPath)) != 0;
}

namespace {

bool IsInOrder(const std::vector<SortKey>& keys) {
    return std::is_sorted(keys.begin(), keys.end(),
                          [](const SortKey& a, const SortKey& b) { return Compare(a, b) < 0; });
}

}  // namespace

bool SortSiblings(std::vector<std::unique_ptr<TNode>>& siblings,
                  const std::function<void()>& beforeChange) {
    // A saved package is already in order: checking costs one comparison per node.
    if (siblings.size() > kShortList) {
        ListKeys keys(siblings);
        if (keys.InOrder()) return false;
        if (beforeChange) beforeChange();
        keys.Sort(siblings);
        return true;
    }
    std::vector<SortKey>& keys = KeysOf(siblings);
    if (IsInOrder(keys)) return false;
    if (beforeChange) beforeChange();
    std::stable_sort(keys.begin(), keys.end(),
                     [](const SortKey& a, const SortKey& b) { return Compare(a, b) < 0; });
    for (auto& node : siblings) node.release();  // ownership moves back in the new order
    for (size_t i = 0; i < keys.size(); ++i) siblings[i].reset(keys[i].node);
    return true;
}

}  // namespace tavlo
