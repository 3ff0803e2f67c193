/*
 * Converts between node trees and short texts, so that tests can state a tree and compare it in
 * readable form. BuildTree parses indented lines and attaches links through AddLink; the
 * describing functions walk the nodes by index and indent by depth. Links are given through the
 * node's own tree, so a node must belong to one.
 */
#include "support/TreeFixture.h"

#include <QStringList>
#include <vector>

namespace tavlo::test {

// Nodes are added to what the tree already holds; nothing is cleared first.
void BuildTree(TNodeTree& tree, std::initializer_list<const char*> lines) {
    // Holds the path to the latest node, one entry per depth.
    std::vector<TNode*> lastAtDepth;
    for (const char* raw : lines) {
        QString line = QString::fromUtf8(raw);
        int depth = 0;
        while (depth < line.size() && line[depth] == u'\t') ++depth;
        const QStringList parts = line.mid(depth).split(u'|');
        // A line may be at most one level deeper than the line before it, or the parent's entry
        // does not exist.
        TNode* parent = depth > 0 ? lastAtDepth[static_cast<size_t>(depth - 1)] : nullptr;
        TNode* node = tree.Insert(parent, -1, parts[0]);
        // A kind without a path adds no link, and parts after the third are ignored.
        if (parts.size() >= 3) AddLink(node, parts[1], parts[2]);
        // Drops the entries at this depth and below. After "A", "\tA1" the path is A, A1; a
        // following "B" cuts it to nothing and leaves B alone.
        lastAtDepth.resize(static_cast<size_t>(depth));
        lastAtDepth.push_back(node);
    }
}

QString DescribeTree(const TNodeTree& tree) {
    QStringList lines;
    for (int i = 0; i < tree.Count(); ++i) {
        const TNode* node = tree.NodeAt(i);
        lines << QString(node->Depth(), u'\t') + node->Text();
    }
    return lines.join(u'\n');
}

QString DescribeTreeWithLinks(const TNodeTree& tree) {
    QStringList lines;
    for (int i = 0; i < tree.Count(); ++i) {
        const TNode* node = tree.NodeAt(i);
        QString line = QString(node->Depth(), u'\t') + node->Text();
        for (int j = 0; j < node->LinkCount(); ++j) {
            // Read in place, so that describing a tree leaves packed lists packed.
            const LinkFields r = node->LinkAt(j);
            // The description is a view, so it is converted to a QString before joining.
            line += " [" + r.kind + ":" + r.path.toString() +
                    (r.description.isEmpty() ? QString() : "|" + r.description.toString()) + "]";
        }
        lines << line;
    }
    return lines.join(u'\n');
}

void GiveLinks(TNode* node, std::initializer_list<LinkRecord> records, bool packed) {
    if (!packed) {
        LinkList list;
        for (const LinkRecord& record : records) list.Add(record);
        node->Tree()->SetLinks(node, std::move(list));
        return;
    }
    PackedLinks::Builder builder;
    for (const LinkRecord& record : records)
        builder.Add(record.FileDepositary, record.FPlaceName, record.FileDescription);
    node->Tree()->SetPackedLinks(node, builder.Finish());
}

void AddLink(TNode* node, const QString& kind, const QString& path, const QString& description) {
    node->Tree()->InsertLink(node, -1, {kind, path, description});
}

}  // namespace tavlo::test
