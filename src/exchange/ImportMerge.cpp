#include "exchange/ImportMerge.h"

#include "common/TextPieces.h"
#include "model/NodeNaming.h"
#include "model/SubtreeCopies.h"

namespace tavlo {

namespace {

// Copies the subtree under parent with lists of its own, under name when one is given,
// every level in sibling order.
void CopyIn(const TNode* source, TNode* parent, TNodeTree& main, Merged& merged,
            const QString& name = {}) {
    TNode* copy = CopySubtree(source, parent, true, CopyPosition::Last, main);
    if (name.isEmpty())
        main.PlaceInOrder(copy);
    else
        main.SetText(copy, name);  // which also moves it to its place
    const int size = main.SubtreeSize(copy);
    const int first = main.AbsoluteIndex(copy);
    for (int i = first; i < first + size; ++i) main.SortChildren(main.NodeAt(i));
    merged.added += size;
    merged.lastCopy = copy;
}

bool SameLinks(const TNode& a, const TNode& b) {
    if (a.LinkCount() != b.LinkCount()) return false;
    for (int j = 0; j < a.LinkCount(); ++j) {
        const LinkFields x = a.LinkAt(j);
        const LinkFields y = b.LinkAt(j);
        if (x.kind != y.kind || x.path.toString().compare(y.path.toString(), Qt::CaseInsensitive) ||
            x.description.toString() != y.description.toString())
            return false;
    }
    return true;
}

TNode* FirstChild(const TNodeTree& tree, const TNode* parent) {
    return tree.ChildCount(parent) > 0 ? tree.Child(parent, 0) : nullptr;
}

// The child of parent (none: the top level) named so, preferring one with the links of
// like; none when no child has the name.
TNode* ChildNamed(const TNodeTree& tree, const TNode* parent, const QString& name,
                  const TNode* like = nullptr) {
    TNode* named = nullptr;
    for (int row = 0; row < tree.ChildCount(parent); ++row) {
        TNode* child = tree.Child(parent, row);
        if (!SameNodeName(child->Text(), name)) continue;
        if (!like || SameLinks(*child, *like)) return child;
        if (!named) named = child;
    }
    return named;
}

void MergeInto(const TNode* source, TNode* parent, TNodeTree& main, Merged& merged) {
    TNode* existing = ChildNamed(main, parent, source->Text(), source);
    if (!existing) return CopyIn(source, parent, main, merged);
    if (!SameLinks(*existing, *source))
        return CopyIn(source, parent, main, merged,
                      FreeName(FirstChild(main, parent), source->Text()));
    for (int row = 0; row < source->ChildCount(); ++row)
        MergeInto(source->Child(row), existing, main, merged);
}

// The node at the path, made with every missing level as a category.
TNode* EnsurePath(const QString& path, TNodeTree& main, int& added) {
    TNode* parent = nullptr;
    QStringList pieces;
    SplitText(path, QStringLiteral("\\"), pieces);
    for (const QString& piece : pieces) {
        TNode* child = ChildNamed(main, parent, piece);
        if (!child) {
            child = main.Insert(parent, -1, piece);
            main.PlaceInOrder(child);
            ++added;
        }
        parent = child;
    }
    return parent;
}

}  // namespace

Merged MergeToRoot(const TNodeTree& preview, TNodeTree& main) {
    return MergeToSelected(preview, nullptr, main);
}

Merged MergeToSelected(const TNodeTree& preview, TNode* selected, TNodeTree& main) {
    Merged merged;
    for (int row = 0; row < preview.RootCount(); ++row)
        CopyIn(preview.Root(row), selected, main, merged);
    return merged;
}

Merged MergeToCorrespondingLocation(const TNodeTree& preview, const QStringList& parentPaths,
                                    TNodeTree& main) {
    Merged merged;
    for (int row = 0; row < preview.RootCount(); ++row) {
        TNode* parent = EnsurePath(parentPaths.value(row), main, merged.added);
        MergeInto(preview.Root(row), parent, main, merged);
    }
    return merged;
}

}  // namespace tavlo
