#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "model/NodeTree.h"

namespace tavlo {

// The names from the root down to the node joined by "\"; empty for no node.
QString NodePath(const TNode* node);
// The same in UTF-8, appended to out.
void AppendNodePath(const TNode* node, QByteArray& out);
// The node a path names, looking only along the path; none for an empty path.
TNode* FindNodeByPath(const QString& path, const TNodeTree& tree);

// Finds many paths in a tree that does not change meanwhile, such as every node link
// of a package being loaded: a long sibling list is put into a table of names the first
// time a path passes through it, a short one is scanned.
class NodePathFinder {
  public:
    explicit NodePathFinder(const TNodeTree& tree);
    ~NodePathFinder();
    NodePathFinder(const NodePathFinder&) = delete;
    NodePathFinder& operator=(const NodePathFinder&) = delete;

    // As FindNodeByPath.
    TNode* Find(const QString& path);
    // found[i] := Find(paths[i]). Several paths are followed side by side, a level at a
    // time, so that the cache misses of one overlap those of the others.
    void FindAll(std::span<const QStringView> paths, std::span<TNode*> found);

  private:
    struct Slot {
        uint32_t hash;
        int row = -1;  // -1 for an empty slot
    };
    using Table = std::vector<Slot>;  // open addressing; its size is a power of two
    struct Walk;
    const Table& TableOf(const TNode* parent, int count);
    // The three stages of one level of a walk: each leaves the next one's memory asked for.
    void TakePiece(Walk& walk);
    void ApproachPiece(Walk& walk) const;
    void FindPiece(Walk& walk) const;

    static constexpr int kShortList = 16;
    const TNodeTree& tree_;
    std::unordered_map<const TNode*, Table> tables_;
};

}  // namespace tavlo
