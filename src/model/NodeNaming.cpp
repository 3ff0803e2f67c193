/*
 * Cleans typed names and finds names free among siblings. A SiblingNames reads one level once into
 * a case-folded set, and Take then answers from that set alone, adding each name it gives out.
 * Names added to the tree by other means after the construction are therefore not seen.
 */
#include "model/NodeNaming.h"

#include <array>

#include "model/TreeWalk.h"

namespace tavlo {

QString CleanNodeName(const QString& typed) {
    QString name = typed;
    name.remove(u'\r');
    name.remove(u'\n');
    // Leading blanks are skipped after the line breaks are gone, so those behind a break are
    // caught too: "\r\n\tPlan" becomes "Plan". A name of blanks only becomes empty.
    qsizetype start = 0;
    while (start < name.size() && (name[start] == u'\t' || name[start] == u' ')) ++start;
    return name.mid(start);
}

bool SameNodeName(QAnyStringView a, QAnyStringView b) {
    return QAnyStringView::compare(a, b, Qt::CaseInsensitive) == 0;
}

QString FreeName(const TNode* firstSibling, const QString& base, const TNode* skipped) {
    return SiblingNames(firstSibling, {base}, skipped).Take(base);
}

SiblingNames::SiblingNames(const TNode* firstSibling, const QStringList& bases,
                           const TNode* skipped) {
    // Without siblings nothing is taken, so the first Take returns its base unchanged.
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
        // A start of 0 rules nothing out, so that name is read as well.
        if (readAll || !start || asciiStarts[start]) read(tree->Child(parent, row));
    }
}

// The base should be one of those given to the constructor, since names that could not clash with
// them may have been passed over. With "Node" and "node1" taken, "Node" gives "Node2", and the
// next call "Node3".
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

}  // namespace tavlo
