#include "find/FindRowOrder.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "find/FindReplace.h"
#include "model/NameCollation.h"
#include "model/TreeUtilities.h"

namespace tavlo {

namespace {

// Sixteen bytes of a key, big-endian, so that they compare as the bytes do.
using KeyHead = unsigned __int128;

// A row's place in the sort: its cell's key lies in one buffer for all rows, and sixteen
// bytes of it here, which decide most comparisons without a look into the buffer.
struct SortEntry {
    KeyHead head;  // the key's bytes from the depth sorted at, zeros past its end
    size_t keyAt;
    uint32_t keySize;
    uint32_t row;
};

constexpr size_t kHeadBytes = sizeof(KeyHead);

// Sorts by the keys sixteen bytes at a time: by the bytes at one depth, then each run of
// rows that agree on them by the bytes that follow. Each key is read once a level rather
// than twice in every comparison, which for a million keys would wait on memory most of
// the time. Rows with equal keys keep their order.
class KeySorter {
  public:
    KeySorter(const std::string& keys, bool descending) : keys_(keys), descending_(descending) {}

    // The entries agree on the bytes before depth and stand in the order of their rows.
    void Sort(std::span<SortEntry> entries, size_t depth) const {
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
            std::memcpy(bytes, keys_.data() + entry.keyAt + depth,
                        std::min(kHeadBytes, entry.keySize - depth));
        KeyHead head = 0;
        for (const unsigned char byte : bytes) head = head << 8 | byte;
        return head;
    }

    const std::string& keys_;
    bool descending_;
};

// Appends the key of the row's cell, for the texts each cell shows; a text is read
// where the node keeps it, without a QString of its own.
class CellKeys {
  public:
    explicit CellKeys(FindColumn column) : column_(column) {}

    void Append(const FindRow& row, std::string& keys) {
        const TNode* node = row.node.Get();
        switch (column_) {
            case FindColumn::Name:
                if (node) AppendCaseFoldedKey(node->Utf8Text(), keys);
                return;
            case FindColumn::NodePath:
                path_.clear();
                AppendNodePath(node, path_);
                AppendCaseFoldedKey(QUtf8StringView(path_), keys);
                return;
            case FindColumn::LinkPath:
                if (row.LinkPath() != kNoPath) AppendCaseFoldedKey(row.LinkPath(), keys);
                return;
        }
    }
    // Rows of one node show the same name and node path.
    bool SameAsBefore(const FindRow& row, const FindRow& before) const {
        return column_ != FindColumn::LinkPath && row.node == before.node;
    }

  private:
    static constexpr QUtf8StringView kNoPath{"0"};
    FindColumn column_;
    QByteArray path_;
};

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

void SortRows(FindRows& rows, FindColumn column, bool descending) {
    // Each cell is folded once into a key that compares by its bytes (keys hold no zero
    // byte, so a key that ends sorts before a longer one with the same start).
    std::string keys;
    keys.reserve(rows.size() * 24);  // about a name's key: no copies while it grows
    std::vector<SortEntry> entries;
    entries.reserve(rows.size());
    CellKeys cells(column);
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto row = static_cast<uint32_t>(i);
        if (i > 0 && cells.SameAsBefore(rows[i], rows[i - 1])) {
            entries.push_back({0, entries.back().keyAt, entries.back().keySize, row});
            continue;
        }
        const size_t at = keys.size();
        cells.Append(rows[i], keys);
        entries.push_back({0, at, static_cast<uint32_t>(keys.size() - at), row});
    }
    KeySorter(keys, descending).Sort(entries, 0);
    std::vector<uint32_t> order;
    order.reserve(entries.size());
    for (const SortEntry& entry : entries) order.push_back(entry.row);
    rows.Reorder(order);
}

}  // namespace tavlo
