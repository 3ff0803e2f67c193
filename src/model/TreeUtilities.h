#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "model/NodeTree.h"

namespace tavlo {

class TQvProgressBar;

// ---- Naming and finding --------------------------------------------------------------

// A name typed by the person, made safe for the outline file: line breaks removed, then
// leading TABs and spaces dropped (either would change the tree when read back).
QString CleanNodeName(const QString& typed);
// Node names are compared ignoring case.
bool SameNodeName(QAnyStringView a, QAnyStringView b);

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

// The node at an absolute index; none for -1 or an index not below the node count.
TNode* NodeAt(const TNodeTree& tree, int index);
// The node at an absolute index when it is a root, else none.
TNode* RootAtIndex(const TNodeTree& tree, int index);
// The topmost ancestor (the node itself for a root); none for no node.
TNode* RootOf(TNode* node);
TNode* LastRoot(const TNodeTree& tree);
// The first child of the node's parent, or the first root for a root; none for no node.
TNode* FirstSibling(const TNodeTree& tree, const TNode* node);
// The sibling after the node, or none.
TNode* NextSibling(const TNode* node);
// True when both are roots or both have the same parent.
bool SameParent(const TNode* a, const TNode* b);
// All nodes below the node, at any depth.
int CountDescendants(const TNode* node);
// The base, or the base followed by the smallest number, that no sibling from the first
// sibling on carries (ignoring case). The skipped node, when given, is left out, for
// naming a node that is itself one of the siblings.
QString FreeName(const TNode* firstSibling, const QString& base, const TNode* skipped = nullptr);

// The names of one level, for naming several new nodes there in one go: each level is
// read once, and every name given out counts as taken from then on.
class SiblingNames {
  public:
    // The siblings from the first one on, other than skipped, whose names might clash
    // with a name made from one of the bases.
    SiblingNames(const TNode* firstSibling, const QStringList& bases,
                 const TNode* skipped = nullptr);
    // The base, or the base followed by the smallest number, that is not taken (ignoring
    // case); taken from then on.
    QString Take(const QString& base);

  private:
    QSet<QString> taken_;  // case-folded
};

// ---- Copying -------------------------------------------------------------------------

enum class CopyPosition { First, Last };

// Copies the node with its whole subtree under the target parent (none: as a root) and
// returns the copy, for the caller to select where the tree is shown. Copy links makes each copy
// its own list; otherwise each copy shares its source's list, which costs nothing for a source
// removed right afterwards, and the first of the two to change it gets a copy of its own.
TNode* CopySubtree(const TNode* source, TNode* targetParent, bool copyLinks, CopyPosition position,
                   TNodeTree& target);
// The same at a row of the parent's list.
TNode* CopySubtreeAt(const TNode* source, TNode* targetParent, int row, bool copyLinks,
                     TNodeTree& target);
// Gives "to" a list of its own holding a copy of every record of "from".
void CopyLinkList(const TNode* from, TNode* to);
// Copies the checked and partly checked nodes of a selection tree, sharing their lists.
// A taken node whose parent is not taken brings a copy of that parent along (which gets
// checked in the source); ancestors above that parent are not copied. Returns the copy
// of the source root, or none when the root was not copied.
TNode* CopyMarked(TNode* sourceRoot, TNode* targetParent, TNodeTree& target);
// Replaces the target's nodes by copies of all the source's nodes, sharing their lists,
// each copy carrying the mark.
void CopyTreeWithMarks(const TNodeTree& source, TNodeTree& target, int mark,
                       TQvProgressBar& progress);

// ---- Releasing -----------------------------------------------------------------------

// The node lets go of its list; the records go with the list's last holder.
void ReleaseLinks(TNode* node);
// ReleaseLinks for every node below the node, not the node itself.
void ReleaseSubtreeLinks(TNode* node);
// Deletes every child of a node of a tree; the node keeps its own list.
void DeleteChildren(TNode* node);

// ---- Check marks of selection trees (NodeMark values) ----------------------------------

// Checked or partly checked: the node is taken into the preview.
bool IsTaken(const TNode* node);
void MarkAll(TNodeTree& tree, int mark);
void MarkDescendants(TNode* node, int mark);
// Recomputes the marks of every ancestor from its children, nearest first.
void UpdateAncestorMarks(TNode* node);
// Checked becomes unchecked, unchecked or partly checked becomes checked, any other
// mark 0; the node's subtree takes the new mark and its ancestors follow.
void ToggleMark(TNode* node);

// ---- Texts ---------------------------------------------------------------------------

// Removes every occurrence of the piece, including those that removals bring together.
QString RemoveAll(const QString& text, const QString& piece);
// Appends the pieces between separators to the list; a trailing separator adds nothing.
void SplitText(const QString& text, const QString& separator, QStringList& list);
// Replaces by mode, ignoring case: 0 the whole text; 1 a leading find; 2 the first
// occurrence of find; 3 a last character equal to find. Other modes, and an empty find
// in modes 1 to 3, leave the text unchanged.
QString ReplaceByMode(const QString& text, const QString& find, const QString& replacement,
                      int mode);

}  // namespace tavlo
