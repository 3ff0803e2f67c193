#pragma once

#include <QString>
#include <random>
#include <vector>

#include "editing/NodeEdits.h"
#include "model/NodePaths.h"
#include "model/NodeTree.h"

namespace tavlo::bench {

// A tree shaped like the benchmark packages: a few thousand roots, up to six levels,
// about one node in four a category, the rest linking to files or addresses.
inline void BuildRandomTree(TNodeTree& tree, int count, unsigned seed = 1) {
    static const char* words[] = {"alpha",  "beta", "gamma",    "delta",   "notes",   "music",
                                  "photos", "work", "projects", "archive", "reports", "code"};
    static const char* exts[] = {".txt", ".pdf", ".doc", ".png", ".mp3", ".cpp", ".html", ""};
    std::mt19937 rnd(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<TNode*> stack;
    tree.BeginReset();
    int depth = 0;
    for (int i = 0; i < count; ++i) {
        const double r = unit(rnd);
        if (i == 0)
            depth = 0;
        else if (r < 0.35 && depth < 6)
            depth += 1;
        else if (r < 0.55)
            depth = static_cast<int>(rnd() % static_cast<unsigned>(depth + 1));
        stack.resize(static_cast<size_t>(depth));
        const QString name =
            QStringLiteral("%1 %2 %3")
                .arg(QLatin1String(words[rnd() % 12]), QLatin1String(words[rnd() % 12]))
                .arg(i);
        TNode* node = tree.Insert(depth ? stack.back() : nullptr, -1, name);
        stack.push_back(node);
        if (unit(rnd) < 0.25) continue;
        tree.InsertLink(
            node, -1,
            {.FileDepositary = LinkKind::LocalOrLan,
             .FPlaceName = unit(rnd) < 0.2 ? QStringLiteral("https://www.example.org/%1").arg(i)
                                           : QStringLiteral("/home/user/%1%2")
                                                 .arg(i)
                                                 .arg(QLatin1String(exts[rnd() % 8]))});
    }
    tree.EndReset();
}

// A node picked at random from a tree that has some.
inline TNode* RandomNode(const TNodeTree& tree, std::mt19937& random) {
    return tree.NodeAt(static_cast<int>(random() % unsigned(tree.Count())));
}

// The name of the root that GatheredRoot puts a package's nodes under.
inline const QString kGatheredRoot = QStringLiteral("every node");

// A root holding every node of the tree but the recycle bin and the bookmark node, in
// their order: a subtree as large as the package, for the commands that copy, move,
// expand or rename a whole subtree. Made the first time; found by its name afterwards.
inline TNode* GatheredRoot(TNodeTree& tree) {
    if (TNode* gathered = FindNodeByPath(kGatheredRoot, tree)) return gathered;
    tree.BeginReset();
    TNode* gathered = tree.Insert(nullptr, -1, kGatheredRoot);
    // From the last root on, so that no long list closes up or opens at each move; the
    // sort then puts them back in their order.
    for (int row = tree.RootCount() - 2; row >= 0; --row)
        if (!IsSpecialNode(tree.Root(row))) tree.Move(tree.Root(row), gathered, -1);
    tree.SortChildren(gathered);
    tree.EndReset();
    tree.PlaceInOrder(gathered);
    return gathered;
}

}  // namespace tavlo::bench
