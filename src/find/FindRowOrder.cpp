#include "find/FindRowOrder.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "find/FindReplace.h"
#include "model/NameCollation.h"

namespace tavlo {

QString CellText(const FindRow& row, FindColumn column) {
    switch (column) {
        case FindColumn::Name:
            return row.name;
        case FindColumn::NodePath:
            return row.nodePath;
        case FindColumn::LinkPath:
            break;
    }
    return ShownLinkPath(row);
}

void SortRows(FindRows& rows, FindColumn column, bool descending) {
    // Each text is folded once into a key that compares by its bytes, rather than
    // folded again in every comparison.
    std::vector<std::string> keys(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        AppendCaseFoldedKey(CellText(rows[i], column), keys[i]);
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&keys, descending](size_t a, size_t b) {
        const int byKey = CompareKeys(keys[a], keys[b]);
        return descending ? byKey > 0 : byKey < 0;
    });
    FindRows sorted;
    sorted.reserve(rows.size());
    for (const size_t i : order) sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

}  // namespace tavlo
