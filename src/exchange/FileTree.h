#pragma once

#include <QString>
#include <QStringList>
#include <unordered_map>
#include <vector>

#include "model/NodeTree.h"

namespace tavlo {

class TQvProgressBar;

// One link record of the preview tree: the node's absolute index there and the record's
// position in the node's list.
struct LinkRef {
    int NodeAbsoluteIndex = 0;
    int FileIndex = 0;
};

// A link of the preview tree whose path names an existing file or folder, with the facts
// the file tree is built from. Links to anything else (addresses, node links, missing
// files) never reach the file tree, so none are kept.
struct FileInfoRow {
    LinkRef ref;
    QString path;   // as stored in the link
    QString upper;  // upper-cased, for sorting
    bool isFile = false;
    qint64 size = 0;       // a file's bytes when it was looked at
    bool isLink = false;   // the path itself is a symbolic link (isFile: to a file)
    QString behindLink{};  // a symbolic link among the folders on the path, if any
};

// What a node of the file tree stands for.
struct ExportNode {
    std::vector<LinkRef> Refs;  // every link whose path is this node's path
    QString Path;               // the linked path as stored
    QString Upper;              // trimmed and upper-cased, as the build compares it
    QString NewPath;            // where the copy goes; empty until a run decides
    bool IsFile = false;
    qint64 Size = 0;       // a file's bytes when the tree was built, for the copy's progress
    bool IsLink = false;   // copied as the symbolic link it is, never followed
    QString BehindLink{};  // the symbolic link on the way to it, which is not followed
};

// The wizard's file tree: one node for each distinct linked path, nested by path, with
// its ExportNode. Nodes keep the order in which the build added them.
class FileTree {
  public:
    TNodeTree& Tree() { return tree_; }
    const TNodeTree& Tree() const { return tree_; }
    ExportNode& Of(const TNode* node) { return nodes_.at(node); }
    const ExportNode& Of(const TNode* node) const { return nodes_.at(node); }
    // Adds a checked node for the row under parent (none: the top level).
    TNode* Add(TNode* parent, const FileInfoRow& row);
    void Clear();

  private:
    TNodeTree tree_;
    std::unordered_map<const TNode*, ExportNode> nodes_;
};

// The linked files and folders of the preview tree, one row per link, in absolute-index
// order. A path that cannot name a file although it looks as if it might (one holding a
// NUL character) is listed in skipped with why. Progress runs over the nodes.
std::vector<FileInfoRow> FillScratchFileInfo(const TNodeTree& preview, TQvProgressBar& progress,
                                             QStringList* skipped = nullptr);

// Rebuilds the file tree from the rows: folders first, then files, each by upper-cased
// path; a row goes into the node whose path holds it, walking the top level from an
// anchor as the rows advance.
void BuildFileTree(std::vector<FileInfoRow> rows, FileTree& files, TQvProgressBar& progress);

// The text a file-tree node shows: a folder's last part (a root shows as its path
// without ":", the file-system root as "/"), a file's name.
QString FolderDisplayName(const QString& path);
QString FileDisplayName(const QString& path);

// A path that is its own parent folder, such as "/" (or "C:\" from a Windows package).
bool IsDriveRoot(const QString& path);
// Unchecks every top-level node that stands for a drive root: copying one whole is never
// what a person means by default.
void UncheckDriveRoots(FileTree& files);

}  // namespace tavlo
