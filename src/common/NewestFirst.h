#pragma once

#include <QList>
#include <algorithm>
#include <utility>

namespace tavlo {

// Puts item at the front, then drops every later item that is the same as it and every
// item at an index of capacity or more: newest first, each once, at most capacity (the
// new item always stays). Linear even for a long list read from a damaged file.
template <typename T, typename Same>
void AddNewest(QList<T>& items, T item, int capacity, Same same) {
    const qsizetype keep = std::max(capacity, 1);
    QList<T> kept;
    kept.reserve(std::min(items.size() + 1, keep));
    kept.append(std::move(item));
    for (const T& old : std::as_const(items)) {
        if (kept.size() >= keep) break;
        if (!same(old, kept.constFirst())) kept.append(old);
    }
    items = std::move(kept);
}

}  // namespace tavlo
