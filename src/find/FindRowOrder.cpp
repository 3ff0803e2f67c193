#include "find/FindRowOrder.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "find/FindReplace.h"
#include "model/NameCollation.h"
#include "model/NodePaths.h"

namespace tavlo {

namespace {

using SortEntry = RowSortKeys::Entry;
using KeyHead = decltype(SortEntry::head);
constexpr size_t kHeadBytes = sizeof(KeyHead);
constexpr int kRowsBetweenClockReads = 512;
// The link path a row shows as none.
constexpr QUtf8StringView kNoPath{"0"};

// Sorts by the keys sixteen bytes at a time: by the bytes at one depth, then each run of
// rows that agree on them by the bytes that follow. Each key is read once a level rather
// than twice in every comparison, which for a million keys would wait on memory most of
// the time. Rows with equal keys keep their order.
class KeySorter {
  public:
    KeySorter(bool descending, const std::atomic<bool>& stop)
        : descending_(descending), stop_(stop) {}

    // The entries agree on the bytes before depth and stand in the order of their rows.
    void Sort(std::span<SortEntry> entries, size_t depth) const {
        if (stop_.load(std::memory_order_relaxed)) return;
        bool allAlike = true;
        for (SortEntry& entry : entries) {
            entry.head = HeadAt(entry, depth);
            allAlike = allAlike && entry.head == entries.front().head;
        }
        // Keys that share a start (a folder all paths lie in) need no sort at its depth.
        if (!allAlike)
            std::sort(entries.begin(), entries.end(),
                      [this](const SortEntry& a, const SortEntry& b) {
                          if (a.head != b.head)
                              return descending_ ? a.head > b.head : a.head < b.head;
                          return a.row < b.row;
                      });
        const size_t next = depth + kHeadBytes;
        for (size_t first = 0; first < entries.size();) {
            size_t end = first + 1;
            bool goesOn = entries[first].keySize > next;
            for (; end < entries.size() && entries[end].head == entries[first].head; ++end)
                goesOn = goesOn || entries[end].keySize > next;
            if (end - first > 1 && goesOn) Sort(entries.subspan(first, end - first), next);
            first = end;
        }
    }

  private:
    KeyHead HeadAt(const SortEntry& entry, size_t depth) const {
        unsigned char bytes[kHeadBytes] = {};
        if (depth < entry.keySize)
            std::memcpy(bytes, entry.key + depth, std::min(kHeadBytes, entry.keySize - depth));
        KeyHead head = 0;
        for (const unsigned char byte : bytes) head = head << 8 | byte;
        return head;
    }

    bool descending_;
    const std::atomic<bool>& stop_;
};

// Rows of one node show the same name and node path.
bool SameCellAsBefore(FindColumn column, const FindRow& row, const FindRow& before) {
    return column != FindColumn::LinkPath && row.node == before.node;
}

}  // namespace

QString CellText(const FindRow& row, FindColumn column) {
    const TNode* node = row.node.Get();
    switch (column) {
        case FindColumn::Name:
            return node ? node->Text() : QString();
        case FindColumn::NodePath:
            return NodePath(node);
        case FindColumn::LinkPath:
            break;
    }
    return ShownLinkPath(row);
}

RowSortKeys::RowSortKeys(const FindRows& rows, FindColumn column) : rows_(rows), column_(column) {
    entries_.reserve(rows.size());
}

bool RowSortKeys::Make(Clock::time_point until) {
    while (entries_.size() < rows_.size()) {
        const size_t end = std::min(rows_.size(), entries_.size() + kRowsBetweenClockReads);
        for (size_t i = entries_.size(); i < end; ++i) {
            const auto row = static_cast<uint32_t>(i);
            if (i > 0 && SameCellAsBefore(column_, rows_[i], rows_[i - 1])) {
                entries_.push_back({0, entries_.back().key, entries_.back().keySize, row});
                continue;
            }
            const QUtf8StringView key = MakeKey(rows_[i]);
            entries_.push_back({0, key.data(), static_cast<uint32_t>(key.size()), row});
        }
        if (Clock::now() >= until) break;
    }
    return entries_.size() == rows_.size();
}

int RowSortKeys::Percent() const {
    return rows_.empty() ? 100 : static_cast<int>(entries_.size() * 100 / rows_.size());
}

QUtf8StringView RowSortKeys::MakeKey(const FindRow& row) {
    // Each cell is folded once into a key that compares by its bytes (keys hold no zero
    // byte, so a key that ends sorts before a longer one with the same start). A text is
    // read where the node keeps it, without a QString of its own.
    const TNode* node = row.node.Get();
    key_.clear();
    switch (column_) {
        case FindColumn::Name:
            if (node) AppendCaseFoldedKey(node->Utf8Text(), key_);
            break;
        case FindColumn::NodePath:
            path_.clear();
            AppendNodePath(node, path_);
            AppendCaseFoldedKey(QUtf8StringView(path_), key_);
            break;
        case FindColumn::LinkPath:
            if (row.LinkPath() != kNoPath) AppendCaseFoldedKey(row.LinkPath(), key_);
            break;
    }
    return keys_.Add(QUtf8StringView(key_));
}

std::vector<uint32_t> RowSortKeys::Order(bool descending, const std::atomic<bool>& stop) {
    KeySorter(descending, stop).Sort(entries_, 0);
    if (stop.load(std::memory_order_relaxed)) return {};
    std::vector<uint32_t> order;
    order.reserve(entries_.size());
    for (const SortEntry& entry : entries_) order.push_back(entry.row);
    return order;
}

void SortRows(FindRows& rows, FindColumn column, bool descending) {
    RowSortKeys keys(rows, column);
    keys.Make(RowSortKeys::Clock::time_point::max());
    const std::atomic<bool> never{false};
    rows.Reorder(keys.Order(descending, never));
}

}  // namespace tavlo
