#include "support/TreeFixture.h"

#include <QStringList>
#include <vector>

namespace tavlo::test {

void BuildTree(TNodeTree& tree, std::initializer_list<const char*> lines) {
    std::vector<TNode*> lastAtDepth;
    for (const char* raw : lines) {
        QString line = QString::fromUtf8(raw);
        int depth = 0;
        while (depth < line.size() && line[depth] == u'\t') ++depth;
        const QStringList parts = line.mid(depth).split(u'|');
        TNode* parent = depth > 0 ? lastAtDepth[static_cast<size_t>(depth - 1)] : nullptr;
        TNode* node = tree.Insert(parent, -1, parts[0]);
        if (parts.size() >= 3) AddLink(node, parts[1], parts[2]);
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
            const LinkRecord* r = node->Links()->At(j);
            line += " [" + r->FileDepositary + ":" + r->FPlaceName +
                    (r->FileDescription.isEmpty() ? QString() : "|" + r->FileDescription) + "]";
        }
        lines << line;
    }
    return lines.join(u'\n');
}

LinkRecord* AddLink(TNode* node, const QString& kind, const QString& path,
                    const QString& description) {
    LinkRecord* record = node->EnsureLinks().Add();
    record->FileDepositary = kind;
    record->FPlaceName = path;
    record->FileDescription = description;
    return record;
}

}  // namespace tavlo::test
