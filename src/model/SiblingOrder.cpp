#include "model/SiblingOrder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "model/LinkPath.h"
#include "model/NameCollation.h"
#include "model/Node.h"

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

SortKey KeyOf(TNode* node) {
    if (node->LinkCount() == 0) return {kCategoryGroup, {}, node};
    const LinkFields first = node->LinkAt(0);
    if (first.kind == LinkKind::RecycleStation) return {kRecycleGroup, {}, node};
    if (first.kind == LinkKind::BookMark) return {kBookmarkGroup, {}, node};
    if (first.kind == LinkKind::Hyperlink) return {kHyperlinkGroup, {}, node};
    if (first.path.isEmpty()) return {kCategoryGroup, {}, node};
    if (IsUrl(first.path)) return {kUrlGroup, {}, node};
    return {kFileGroup, ExtensionOf(first.path), node};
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
    return byGroup != 0 ? byGroup
                        : NameCollation::Current().Compare(a.node->Text(), b.node->Text());
}

// A long list compares each node many times: compare keys instead, made once per node
// into one buffer (group, extension, then the collation's key of the name), with their
// first bytes kept inline so that most comparisons touch no other memory.
void SortByKeys(std::vector<SortKey>& keys) {
    struct Entry {
        uint64_t head;  // the key's first eight bytes, big-endian, zero-padded
        uint32_t offset;
        uint32_t length;
        TNode* node;
    };
    const NameCollation& collation = NameCollation::Current();
    // Kept between calls: a whole-tree sort would otherwise allocate for every list.
    thread_local std::string bytes;
    thread_local std::vector<Entry> entries;
    bytes.clear();
    entries.clear();
    for (const SortKey& key : keys) {
        const size_t offset = bytes.size();
        bytes.push_back(static_cast<char>(key.group));
        if (key.group == kFileGroup) {
            // Case-blind extension, ended by 0x00; none (0xFF) after every extension.
            if (key.extension.isEmpty()) {
                bytes.push_back(static_cast<char>(0xFF));
            } else {
                AppendCaseFoldedKey(key.extension.toString(), bytes);
                bytes.push_back('\0');
            }
        }
        collation.AppendKey(key.node->Text(), bytes);
        unsigned char head[8] = {};
        std::memcpy(head, bytes.data() + offset, std::min<size_t>(8, bytes.size() - offset));
        uint64_t value = 0;
        for (unsigned char c : head) value = value << 8 | c;
        entries.push_back({value, static_cast<uint32_t>(offset),
                           static_cast<uint32_t>(bytes.size() - offset), key.node});
    }
    const auto keyOf = [&](const Entry& e) {
        return std::string_view(bytes.data() + e.offset, e.length);
    };
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (a.head != b.head) return a.head < b.head;
        return CompareKeys(keyOf(a), keyOf(b)) < 0;
    });
    for (size_t i = 0; i < keys.size(); ++i) keys[i].node = entries[i].node;
}

}  // namespace

int CompareSiblings(const TNode& a, const TNode& b) {
    return Compare(KeyOf(const_cast<TNode*>(&a)), KeyOf(const_cast<TNode*>(&b)));
}

bool IsSiblingListSorted(const std::vector<std::unique_ptr<TNode>>& siblings) {
    for (size_t i = 1; i < siblings.size(); ++i)
        if (Compare(KeyOf(siblings[i - 1].get()), KeyOf(siblings[i].get())) > 0) return false;
    return true;
}

bool SortSiblings(std::vector<std::unique_ptr<TNode>>& siblings) {
    thread_local std::vector<SortKey> keys;  // kept between calls, as in SortByKeys
    keys.clear();
    for (auto& node : siblings) keys.push_back(KeyOf(node.get()));
    // A saved package is already in order: checking costs one comparison per node.
    if (std::is_sorted(keys.begin(), keys.end(),
                       [](const SortKey& a, const SortKey& b) { return Compare(a, b) < 0; }))
        return false;
    if (keys.size() <= kShortList) {
        std::stable_sort(keys.begin(), keys.end(),
                         [](const SortKey& a, const SortKey& b) { return Compare(a, b) < 0; });
    } else {
        SortByKeys(keys);
    }
    for (auto& node : siblings) node.release();  // ownership moves back in the new order
    for (size_t i = 0; i < keys.size(); ++i) siblings[i].reset(keys[i].node);
    return true;
}

}  // namespace tavlo
