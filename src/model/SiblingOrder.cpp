#include "model/SiblingOrder.h"

#include <QCollator>
#include <algorithm>

#include "model/LinkPath.h"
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
    QStringView extension;  // kFileGroup only; empty when the path has none
    TNode* node;
};

QStringView ExtensionOf(QStringView path) {
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const QStringView last = path.mid(cut + 1);
    const qsizetype dot = last.lastIndexOf(u'.');
    return dot < 0 ? QStringView() : last.mid(dot);
}

SortKey KeyOf(TNode* node) {
    const LinkRecord* first = node->FirstLink();
    if (!first) return {kCategoryGroup, {}, node};
    const QString& kind = first->FileDepositary;
    if (kind == LinkKind::RecycleStation) return {kRecycleGroup, {}, node};
    if (kind == LinkKind::BookMark) return {kBookmarkGroup, {}, node};
    if (kind == LinkKind::Hyperlink) return {kHyperlinkGroup, {}, node};
    if (first->FPlaceName.isEmpty()) return {kCategoryGroup, {}, node};
    if (IsUrl(first->FPlaceName)) return {kUrlGroup, {}, node};
    return {kFileGroup, ExtensionOf(first->FPlaceName), node};
}

const QCollator& NameCollator() {
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

// Everything but the names: the group, and within linked files the extension.
int CompareGroups(const SortKey& a, const SortKey& b) {
    if (a.group != b.group) return a.group < b.group ? -1 : 1;
    if (a.group != kFileGroup) return 0;
    // A path without an extension sorts after every path that has one.
    if (a.extension.isEmpty() != b.extension.isEmpty()) return a.extension.isEmpty() ? 1 : -1;
    return a.extension.compare(b.extension, Qt::CaseInsensitive);
}

int Compare(const SortKey& a, const SortKey& b) {
    const int byGroup = CompareGroups(a, b);
    return byGroup != 0 ? byGroup : NameCollator().compare(a.node->Text(), b.node->Text());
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
    std::vector<SortKey> keys;
    keys.reserve(siblings.size());
    for (auto& node : siblings) keys.push_back(KeyOf(node.get()));
    // A saved package is already in order: checking costs one comparison per node.
    if (std::is_sorted(keys.begin(), keys.end(),
                       [](const SortKey& a, const SortKey& b) { return Compare(a, b) < 0; }))
        return false;
    std::vector<size_t> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (keys.size() <= kShortList) {
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return Compare(keys[a], keys[b]) < 0; });
    } else {
        // A long list compares each name many times: compare the collator's sort keys,
        // made once per name, instead of asking the collator every time.
        std::vector<QCollatorSortKey> names;
        names.reserve(keys.size());
        for (const SortKey& key : keys) names.push_back(NameCollator().sortKey(key.node->Text()));
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            const int byGroup = CompareGroups(keys[a], keys[b]);
            return byGroup != 0 ? byGroup < 0 : names[a].compare(names[b]) < 0;
        });
    }
    for (auto& node : siblings) node.release();  // ownership moves back in the new order
    for (size_t i = 0; i < order.size(); ++i) siblings[i].reset(keys[order[i]].node);
    return true;
}

}  // namespace tavlo
