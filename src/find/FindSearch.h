#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "find/CaseBlindMatcher.h"
#include "model/NodeRef.h"

namespace tavlo {

class TNodeTree;

// What a search compares with the find text. The first two are the find dialog's
// choices, by their place in its list.
enum class FindScope {
    LinkPath = 0,  // each link's path
    NodeName = 1,  // the node's name, for each of its links
    NameOrLinkPath = 2,
};

// One hit: a node, and the link at a position of its list when it has links. The texts
// are those of the moment of the search (the link path also after a replace), so that a
// row whose node has gone or whose link has changed can still be shown and told apart.
struct FindRow {
    NodeRef node;
    int link = -1;  // the link's position in the node's list; -1 for a node without links
    QString name;
    QString nodePath;
    QString linkPath;  // the path the link had when found

    bool HasLink() const { return link >= 0; }
};
using FindRows = std::vector<FindRow>;

// Told the share of the nodes visited (0 to 100) every few thousand nodes, so that a
// window can show progress and paint.
using SearchProgress = std::function<void(int percent)>;

// Visits every node in tree order (absolute index). A node with links gives one row for
// each link whose key matches; a node without links one row when the scope takes names
// and its name matches.
FindRows Search(const TNodeTree& tree, const QString& findText, MatchMode mode, FindScope scope,
                const SearchProgress& progress = {});

}  // namespace tavlo
