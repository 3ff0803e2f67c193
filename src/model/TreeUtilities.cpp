#include "model/TreeUtilities.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "common/PersonInterface.h"
#include "common/TQvProgressBar.h"

namespace tavlo {

namespace {

const QString kPathSeparator = QStringLiteral("\\");

// Calls f for every node below the node in pre-order, without deep recursion.
template <typename Node, typename F>
void ForEachBelow(Node* node, F&& f) {
    std::vector<Node*> pending;
    for (int row = node->ChildCount() - 1; row >= 0; --row) pending.push_back(node->Child(row));
    while (!pending.empty()) {
        Node* current = pending.back();
        pending.pop_back();
        f(current);
        for (int row = current->ChildCount() - 1; row >= 0; --row)
            pending.push_back(current->Child(row));
    }
}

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

// Adds a copy of one node (text and mark) without links.
TNode* CopyNode(const TNode& source, TNodeTree& target, TNode* parent, int row) {
    TNode* copy = target.Insert(parent, row, source.Utf8Text());
    copy->SetStateIndex(source.StateIndex());
    return copy;
}

// A copy of the node that shares its list.
TNode* CopyNodeSharingLinks(const TNode& source, TNodeTree& target, TNode* parent, int row) {
    TNode* copy = CopyNode(source, target, parent, row);
    target.ShareLinks(copy, source);
    return copy;
}

void SetMark(TNode* node, int mark) {
    if (node->StateIndex() == mark) return;
    node->SetStateIndex(mark);
    if (node->Tree()) node->Tree()->NotifyChanged(node);
}

// Observers see one reset instead of a change per node, whichever way the scope is left.
class ResetScope {
  public:
    explicit ResetScope(TNodeTree& tree) : tree_(tree) { tree_.BeginReset(); }
    ~ResetScope() { tree_.EndReset(); }
    ResetScope(const ResetScope&) = delete;
    ResetScope& operator=(const ResetScope&) = delete;

  private:
    TNodeTree& tree_;
};

}  // namespace

// ---- Naming and finding --------------------------------------------------------------

QString CleanNodeName(const QString& typed) {
    QString name = typed;
    name.remove(u'\r');
    name.remove(u'\n');
    qsizetype start = 0;
    while (start < name.size() && (name[start] == u'\t' || name[start] == u' ')) ++start;
    return name.mid(start);
}

bool SameNodeName(QAnyStringView a, QAnyStringView b) {
    return QAnyStringView::compare(a, b, Qt::CaseInsensitive) == 0;
}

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

TNode* NodeAt(const TNodeTree& tree, int index) {
    return tree.NodeAt(index);
}

TNode* RootAtIndex(const TNodeTree& tree, int index) {
    TNode* node = tree.NodeAt(index);
    return node && !node->Parent() ? node : nullptr;
}

TNode* RootOf(TNode* node) {
    if (!node) return nullptr;
    while (node->Parent()) node = node->Parent();
    return node;
}

TNode* LastRoot(const TNodeTree& tree) {
    return tree.LastRoot();
}

TNode* FirstSibling(const TNodeTree& tree, const TNode* node) {
    if (!node) return nullptr;
    return node->Parent() ? node->Parent()->Child(0) : tree.FirstRoot();
}

TNode* NextSibling(const TNode* node) {
    if (const TNode* parent = node->Parent())
        return node->Row() + 1 < parent->ChildCount() ? parent->Child(node->Row() + 1) : nullptr;
    const TNodeTree* tree = node->Tree();
    return tree && node->Row() + 1 < tree->RootCount() ? tree->Root(node->Row() + 1) : nullptr;
}

bool SameParent(const TNode* a, const TNode* b) {
    return a && b && a->Parent() == b->Parent();
}

int CountDescendants(const TNode* node) {
    int count = 0;
    ForEachBelow(node, [&](const TNode*) { ++count; });
    return count;
}

QString FreeName(const TNode* firstSibling, const QString& base, const TNode* skipped) {
    return SiblingNames(firstSibling, {base}, skipped).Take(base);
}

SiblingNames::SiblingNames(const TNode* firstSibling, const QStringList& bases,
                           const TNode* skipped) {
    if (!firstSibling) return;
    const auto folded = [](char16_t c) { return QChar::toCaseFolded(c); };
    // Most siblings differ from every base in an ASCII first letter: those are passed
    // over unread, from the list's table in a tree. Any other first letter, or an empty
    // base, reads every name.
    std::array<bool, 128> asciiStarts{};
    bool readAll = false;
    for (const QString& base : bases) {
        if (base.isEmpty() || base[0].unicode() >= 0x80)
            readAll = true;
        else
            asciiStarts[folded(base[0].unicode())] = true;
    }
    const auto read = [&](const TNode* node) {
        if (node != skipped) taken_.insert(node->Text().toCaseFolded());
    };
    const TNodeTree* tree = firstSibling->Tree();
    if (!tree) {  // a subtree out of any tree
        for (const TNode* node = firstSibling; node; node = NextSibling(node)) read(node);
        return;
    }
    const TNode* parent = firstSibling->Parent();
    for (int row = firstSibling->Row(); row < tree->ChildCount(parent); ++row) {
        const char16_t start = tree->ChildNameStart(parent, row);
        if (readAll || !start || asciiStarts[start]) read(tree->Child(parent, row));
    }
}

QString SiblingNames::Take(const QString& base) {
    const QString foldedBase = base.toCaseFolded();
    QString name = base;
    if (taken_.contains(foldedBase)) {
        int suffix = 1;
        while (taken_.contains(foldedBase + QString::number(suffix))) ++suffix;
        name = base + QString::number(suffix);
    }
    taken_.insert(name.toCaseFolded());
    return name;
}

// ---- Copying -------------------------------------------------------------------------

TNode* CopySubtree(const TNode* source, TNode* targetParent, bool copyLinks, CopyPosition position,
                   TNodeTree& target) {
    return CopySubtreeAt(source, targetParent, position == CopyPosition::First ? 0 : -1, copyLinks,
                         target);
}

TNode* CopySubtreeAt(const TNode* source, TNode* targetParent, int row, bool copyLinks,
                     TNodeTree& target) {
    if (!source) return nullptr;
    // Built apart and put in place at once: the target's observers hear of one insertion,
    // and a copy placed inside its own source is never copied again.
    std::unique_ptr<TNode> built;
    if (copyLinks) {
        built = target.CopyOf(*source);
    } else {
        TNodeTree scratch;
        TNode* top = CopyNodeSharingLinks(*source, scratch, nullptr, -1);
        std::vector<std::pair<const TNode*, TNode*>> pending{{source, top}};
        while (!pending.empty()) {
            const auto [from, to] = pending.back();
            pending.pop_back();
            for (int row = 0; row < from->ChildCount(); ++row) {
                const TNode& child = *from->Child(row);
                pending.emplace_back(&child, CopyNodeSharingLinks(child, scratch, to, -1));
            }
        }
        built = scratch.Take(top);
    }
    return target.Adopt(targetParent, row, std::move(built));
}

void CopyLinkList(const TNode* from, TNode* to) {
    to->Tree()->CopyLinks(to, *from);
}

TNode* CopyMarked(TNode* sourceRoot, TNode* targetParent, TNodeTree& target) {
    if (!sourceRoot) return nullptr;
    // copyAt[d]: the copy of the node at depth d (0 = source root) on the current path,
    // or none while that node is not copied.
    std::vector<TNode*> copyAt;
    TNode* rootCopy = nullptr;
    const auto place = [&](TNode* node, int depth) {
        if (depth == 0) {
            rootCopy = CopyNodeSharingLinks(*node, target, targetParent, targetParent ? 0 : -1);
            return rootCopy;
        }
        // Under the copy of the nearest copied ancestor; the target parent stands in for an
        // uncopied source root.
        TNode* under = targetParent;
        for (int d = depth - 1; d >= 0; --d)
            if (copyAt[static_cast<size_t>(d)]) {
                under = copyAt[static_cast<size_t>(d)];
                break;
            }
        return CopyNodeSharingLinks(*node, target, under, -1);
    };

    std::vector<std::pair<TNode*, int>> pending{{sourceRoot, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        copyAt.resize(static_cast<size_t>(depth));
        copyAt.push_back(nullptr);
        if (IsTaken(node)) {
            // A parent visited before its child and not copied was not taken: it joins now,
            // checked, after the copies of its taken elder siblings.
            if (depth > 0 && !copyAt[static_cast<size_t>(depth - 1)]) {
                SetMark(node->Parent(), kChecked);
                copyAt[static_cast<size_t>(depth - 1)] = place(node->Parent(), depth - 1);
            }
            copyAt.back() = place(node, depth);
        }
        for (int row = node->ChildCount() - 1; row >= 0; --row)
            pending.emplace_back(node->Child(row), depth + 1);
    }
    return rootCopy;
}

void CopyTreeWithMarks(const TNodeTree& source, TNodeTree& target, int mark,
                       TQvProgressBar& progress) {
    progress.SetPosition(0);
    {
        BusyCursor busy;
        ResetScope reset(target);
        target.Clear();
        const int total = source.Count();
        // The nodes from a root down to the last one copied, with their copies: in
        // pre-order, a node's parent is always among them.
        std::vector<std::pair<const TNode*, TNode*>> path;
        for (int i = 0; i < total; ++i) {
            const TNode& node = *source.NodeAt(i);
            while (!path.empty() && path.back().first != node.Parent()) path.pop_back();
            TNode* copy =
                CopyNodeSharingLinks(node, target, path.empty() ? nullptr : path.back().second, -1);
            copy->SetStateIndex(mark);
            path.emplace_back(&node, copy);
            progress.SetPosition(i, total);
        }
    }
    progress.SetPosition(0);
}

// ---- Releasing -----------------------------------------------------------------------

void ReleaseLinks(TNode* node) {
    // The list may still be held by an undo entry, the clipboard or a wizard tree: dropping
    // this node's hold never takes records from under them.
    node->Tree()->DropLinks(node);
}

void ReleaseSubtreeLinks(TNode* node) {
    ForEachBelow(node, [](TNode* below) { ReleaseLinks(below); });
}

void DeleteChildren(TNode* node) {
    // Each removed node lets go of its list. The last child first, so no row is renumbered.
    for (int row = node->ChildCount() - 1; row >= 0; --row) node->Tree()->Remove(node->Child(row));
}

// ---- Check marks ---------------------------------------------------------------------

bool IsTaken(const TNode* node) {
    return node->StateIndex() == kChecked || node->StateIndex() == kPartlyChecked;
}

void MarkAll(TNodeTree& tree, int mark) {
    for (int i = 0; i < tree.Count(); ++i) SetMark(tree.NodeAt(i), mark);
}

void MarkDescendants(TNode* node, int mark) {
    ForEachBelow(node, [mark](TNode* below) { SetMark(below, mark); });
}

void UpdateAncestorMarks(TNode* node) {
    for (TNode* parent = node->Parent(); parent; parent = parent->Parent()) {
        bool anyPartly = false;
        int unchecked = 0;
        for (int row = 0; row < parent->ChildCount() && !anyPartly; ++row) {
            const int mark = parent->Child(row)->StateIndex();
            anyPartly = mark == kPartlyChecked;
            if (mark == kUnchecked) ++unchecked;
        }
        if (anyPartly || (unchecked > 0 && unchecked < parent->ChildCount()))
            SetMark(parent, kPartlyChecked);
        else
            SetMark(parent, unchecked > 0 ? kUnchecked : kChecked);
    }
}

void ToggleMark(TNode* node) {
    int mark = 0;
    if (node->StateIndex() == kChecked)
        mark = kUnchecked;
    else if (node->StateIndex() == kUnchecked || node->StateIndex() == kPartlyChecked)
        mark = kChecked;
    SetMark(node, mark);
    MarkDescendants(node, mark);
    UpdateAncestorMarks(node);
}

// ---- Texts ---------------------------------------------------------------------------

QString RemoveAll(const QString& text, const QString& piece) {
    if (piece.isEmpty()) return text;
    QString result = text;
    qsizetype from = 0;
    for (qsizetype at; (at = result.indexOf(piece, from)) >= 0;) {
        result.remove(at, piece.size());
        // A new occurrence can only span the place where the piece was cut out.
        from = std::max<qsizetype>(0, at - piece.size() + 1);
    }
    return result;
}

void SplitText(const QString& text, const QString& separator, QStringList& list) {
    qsizetype start = 0;
    if (!separator.isEmpty())
        for (qsizetype at; (at = text.indexOf(separator, start)) >= 0;) {
            list << text.mid(start, at - start);
            start = at + separator.size();
        }
    if (start < text.size()) list << text.mid(start);
}

QString ReplaceByMode(const QString& text, const QString& find, const QString& replacement,
                      int mode) {
    if (mode == 0) return replacement;
    if (find.isEmpty()) return text;
    switch (mode) {
        case 1:
            if (text.startsWith(find, Qt::CaseInsensitive))
                return replacement + text.mid(find.size());
            break;
        case 2:
            if (const qsizetype at = text.indexOf(find, 0, Qt::CaseInsensitive); at >= 0)
                return text.left(at) + replacement + text.mid(at + find.size());
            break;
        case 3:
            if (find.size() == 1 && text.endsWith(find, Qt::CaseInsensitive))
                return text.chopped(1) + replacement;
            break;
        default:
            break;
    }
    return text;
}

}  // namespace tavlo
