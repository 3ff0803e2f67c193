#include "model/NodePaths.h"

#include <algorithm>
#include <vector>

#include "common/TextPieces.h"
#include "model/NodeNaming.h"

namespace tavlo {

namespace {

const QString kPathSeparator = QStringLiteral("\\");

// SameNodeName for a stored name and a piece of a path, without decoding ASCII names.
bool SameName(QUtf8StringView stored, QStringView piece) {
    if (stored.size() < piece.size()) return false;  // no UTF-8 text is shorter
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const auto a = static_cast<unsigned char>(stored[i]);
        if (a >= 0x80) return SameNodeName(stored, piece);
        if (i >= piece.size()) return false;  // folding removes no character
        if (piece[i].unicode() >= 0x80) return SameNodeName(stored, piece);
        const auto b = static_cast<unsigned char>(piece[i].unicode());
        if (a != b && !((a | 0x20) == (b | 0x20) && (a | 0x20) >= 'a' && (a | 0x20) <= 'z'))
            return false;
    }
    return stored.size() == piece.size();
}

TNode* FindAmongSiblings(const TNodeTree& tree, const TNode* parent, QStringView name) {
    const int count = tree.ChildCount(parent);
    for (int row = 0; row < count; ++row) {
        TNode* node = tree.Child(parent, row);
        if (SameName(node->Utf8Text(), name)) return node;
    }
    return nullptr;
}

// Splits the path at "\" and looks each piece up among the children of the node the
// previous piece found (the roots for the first).
template <typename FindAmong>
TNode* FollowPath(const QString& path, FindAmong&& findAmong) {
    if (path.isEmpty()) return nullptr;
    QStringList pieces;
    SplitText(path, kPathSeparator, pieces);
    TNode* found = nullptr;
    for (const QString& piece : pieces) {
        found = findAmong(found, piece);
        if (!found) return nullptr;
    }
    return found;
}

}  // namespace

QString NodePath(const TNode* node) {
    QByteArray path;
    AppendNodePath(node, path);
    return QString::fromUtf8(path);
}

void AppendNodePath(const TNode* node, QByteArray& out) {
    thread_local std::vector<QUtf8StringView> names;
    names.clear();
    for (; node; node = node->Parent()) names.push_back(node->Utf8Text());
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (it != names.rbegin()) out += '\\';
        out.append(it->data(), it->size());
    }
}

TNode* FindNodeByPath(const QString& path, const TNodeTree& tree) {
    return FollowPath(path, [&tree](const TNode* parent, const QString& name) {
        return FindAmongSiblings(tree, parent, name);
    });
}

NodePathFinder::NodePathFinder(const TNodeTree& tree) : tree_(tree) {}

NodePathFinder::~NodePathFinder() = default;

namespace {

uint32_t Mixed(uint32_t hash, char32_t c) {
    return (hash ^ c) * 16777619u;
}

// Equal for names that SameNodeName holds the same: it folds the case of each code point.
uint32_t NameHash(QStringView name) {
    uint32_t hash = 2166136261u;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name[i].unicode();
        if (c < 0x80) {
            if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        } else {
            if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate())
                c = QChar::surrogateToUcs4(char16_t(c), name[++i].unicode());
            c = QChar::toCaseFolded(c);
        }
        hash = Mixed(hash, c);
    }
    return hash;
}

uint32_t NameHash(QUtf8StringView name) {
    // Most names are ASCII: those are hashed as they are, the others through UTF-16.
    uint32_t hash = 2166136261u;
    for (const auto byte : name) {
        char32_t c = static_cast<unsigned char>(byte);
        if (c >= 0x80) {
            thread_local std::u16string utf16;
            utf16.clear();
            AppendUtf16(name, utf16);
            return NameHash(QStringView(utf16));
        }
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        hash = Mixed(hash, c);
    }
    return hash;
}

}  // namespace

const NodePathFinder::Table& NodePathFinder::TableOf(const TNode* parent, int count) {
    auto [found, added] = tables_.try_emplace(parent);
    Table& table = found->second;
    if (!added) return table;
    size_t size = 16;
    while (size < size_t(count) * 2) size *= 2;
    table.assign(size, Slot{});
    for (int row = 0; row < count; ++row) {
        const QUtf8StringView name = tree_.Child(parent, row)->Utf8Text();
        const uint32_t hash = NameHash(name);
        // Of equal names the first in sibling order stays, as a scan would find it.
        for (size_t at = hash & (size - 1);; at = (at + 1) & (size - 1)) {
            Slot& slot = table[at];
            if (slot.row < 0) {
                slot = {hash, row};
                break;
            }
            if (slot.hash == hash && SameNodeName(tree_.Child(parent, slot.row)->Utf8Text(), name))
                break;
        }
    }
    return table;
}

struct NodePathFinder::Walk {
    QStringView rest;  // the pieces not followed yet
    QStringView piece;
    const TNode* parent = nullptr;  // whose children the piece is looked for among
    const Table* table = nullptr;   // their table when the list is long
    uint32_t hash = 0;              // the piece's, with a table
    TNode* found = nullptr;
    bool done = false;
};

void NodePathFinder::TakePiece(Walk& walk) {
    // The pieces as SplitText gives them: a trailing empty piece is none.
    qsizetype end = walk.rest.indexOf(kPathSeparator);
    if (end < 0) end = walk.rest.size();
    walk.piece = walk.rest.first(end);
    walk.rest = walk.rest.sliced(std::min(end + kPathSeparator.size(), walk.rest.size()));
    const int count = tree_.ChildCount(walk.parent);
    if (count < kShortList) {
        walk.table = nullptr;
        tree_.PrefetchChildList(walk.parent);
        return;
    }
    walk.table = &TableOf(walk.parent, count);
    walk.hash = NameHash(walk.piece);
    __builtin_prefetch(&(*walk.table)[walk.hash & (walk.table->size() - 1)]);
}

void NodePathFinder::ApproachPiece(Walk& walk) const {
    if (!walk.table) {
        // Each sibling is a cache miss of its own: the names the scan will compare are
        // all asked for now, so that they arrive together.
        const int count = tree_.ChildCount(walk.parent);
        for (int row = 0; row < count; ++row) tree_.Child(walk.parent, row)->PrefetchText();
        return;
    }
    const Slot& slot = (*walk.table)[walk.hash & (walk.table->size() - 1)];
    if (slot.row >= 0) tree_.Child(walk.parent, slot.row)->PrefetchText();
}

void NodePathFinder::FindPiece(Walk& walk) const {
    TNode* found = nullptr;
    if (!walk.table) {
        found = FindAmongSiblings(tree_, walk.parent, walk.piece);
    } else {
        const Table& table = *walk.table;
        const size_t mask = table.size() - 1;
        for (size_t at = walk.hash & mask; table[at].row >= 0; at = (at + 1) & mask) {
            TNode* node = tree_.Child(walk.parent, table[at].row);
            if (table[at].hash == walk.hash && SameName(node->Utf8Text(), walk.piece)) {
                found = node;
                break;
            }
        }
    }
    walk.found = found;
    walk.parent = found;
    walk.done = !found || walk.rest.isEmpty();
}

TNode* NodePathFinder::Find(const QString& path) {
    const QStringView view(path);
    TNode* found = nullptr;
    FindAll({&view, 1}, {&found, 1});
    return found;
}

void NodePathFinder::FindAll(std::span<const QStringView> paths, std::span<TNode*> found) {
    constexpr size_t kSideBySide = 8;
    for (size_t first = 0; first < paths.size(); first += kSideBySide) {
        const size_t count = std::min(kSideBySide, paths.size() - first);
        Walk walks[kSideBySide];
        for (size_t i = 0; i < count; ++i) {
            walks[i].rest = paths[first + i];
            walks[i].done = walks[i].rest.isEmpty();
        }
        for (bool going = true; going;) {
            going = false;
            for (size_t i = 0; i < count; ++i)
                if (!walks[i].done) TakePiece(walks[i]);
            for (size_t i = 0; i < count; ++i)
                if (!walks[i].done) ApproachPiece(walks[i]);
            for (size_t i = 0; i < count; ++i) {
                if (walks[i].done) continue;
                FindPiece(walks[i]);
                going = going || !walks[i].done;
            }
        }
        for (size_t i = 0; i < count; ++i) found[first + i] = walks[i].found;
    }
}

}  // namespace tavlo
