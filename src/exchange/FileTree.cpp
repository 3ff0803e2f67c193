#include "exchange/FileTree.h"

#include <QFileInfo>
#include <algorithm>

#include "common/TQvProgressBar.h"
#include "model/TreeUtilities.h"

namespace tavlo {

namespace {

bool IsSeparator(QChar c) {
    return c == u'/' || c == u'\\';
}

bool SamePath(const QString& upper, const ExportNode& node) {
    return upper == node.Upper;
}

// The row's path lies inside the node's folder path.
bool Inside(const QString& upper, const ExportNode& node) {
    const QString& folder = node.Upper;
    if (!upper.startsWith(folder) || upper.size() == folder.size()) return false;
    return (!folder.isEmpty() && IsSeparator(folder.back())) || IsSeparator(upper[folder.size()]);
}

class Builder {
  public:
    explicit Builder(FileTree& files) : files_(files), tree_(files.Tree()) {}

    void AddFolder(const FileInfoRow& row) {
        if (tree_.IsEmpty() || !Place(row, anchor_)) anchor_ = files_.Add(nullptr, row);
    }

    void AddFile(const FileInfoRow& row) {
        if (!filesStarted_) {
            filesStarted_ = true;
            anchor_ = tree_.FirstRoot();
        }
        if (tree_.IsEmpty()) {
            anchor_ = files_.Add(nullptr, row);
            return;
        }
        for (TNode* node = anchor_; node;) {
            if (Place(row, node)) return;
            TNode* next = NextSibling(node);
            const ExportNode& facts = files_.Of(node);
            // The rows come sorted: a file past a folder that does not hold it means no
            // later file lies inside that folder either, as far as the walk cares.
            const bool passed = !facts.IsFile && row.upper > facts.Upper;
            if (!next) {
                files_.Add(nullptr, row);
                return;
            }
            if (passed) anchor_ = next;
            node = next;
        }
    }

  private:
    bool Place(const FileInfoRow& row, TNode* node) {
        const QString upper = row.upper.trimmed();
        ExportNode& facts = files_.Of(node);
        if (SamePath(upper, facts)) {
            facts.Refs.push_back(row.ref);
            return true;
        }
        if (!Inside(upper, facts)) return false;
        for (int i = 0; i < node->ChildCount(); ++i) {
            TNode* child = node->Child(i);
            ExportNode& childFacts = files_.Of(child);
            if (SamePath(upper, childFacts)) {
                childFacts.Refs.push_back(row.ref);
                return true;
            }
            if (Inside(upper, childFacts)) return Place(row, child);
        }
        files_.Add(node, row);
        return true;
    }

    FileTree& files_;
    TNodeTree& tree_;
    TNode* anchor_ = nullptr;
    bool filesStarted_ = false;
};

}  // namespace

TNode* FileTree::Add(TNode* parent, const FileInfoRow& row) {
    const QString name = row.isFile ? FileDisplayName(row.path) : FolderDisplayName(row.path);
    TNode* node = tree_.Insert(parent, -1, name);
    node->SetStateIndex(kChecked);
    nodes_[node] = ExportNode{{row.ref}, row.path, row.upper.trimmed(), {}, row.isFile};
    return node;
}

void FileTree::Clear() {
    tree_.Clear();
    nodes_.clear();
}

std::vector<FileInfoRow> FillScratchFileInfo(const TNodeTree& preview, TQvProgressBar& progress) {
    progress.SetPosition(0);
    std::vector<FileInfoRow> rows;
    const int count = preview.Count();
    for (int i = 0; i < count; ++i) {
        progress.SetPosition(i, count);
        const TNode* node = preview.NodeAt(i);
        for (int j = 0; j < node->LinkCount(); ++j) {
            const QString path = node->LinkAt(j).path.toString();
            const QFileInfo target(path);
            if (path.isEmpty() || !(target.isFile() || target.isDir())) continue;
            rows.push_back({{i, j}, path, path.toUpper(), target.isFile()});
        }
    }
    progress.SetPosition(0);
    return rows;
}

void BuildFileTree(std::vector<FileInfoRow> rows, FileTree& files, TQvProgressBar& progress) {
    // Folders first, then files, each by upper-cased path compared by character codes.
    std::stable_sort(rows.begin(), rows.end(), [](const FileInfoRow& a, const FileInfoRow& b) {
        if (a.isFile != b.isFile) return !a.isFile;
        return a.upper < b.upper;
    });
    files.Clear();
    progress.SetPosition(0);
    TNodeTree& tree = files.Tree();
    tree.BeginReset();
    Builder builder(files);
    const qsizetype count = static_cast<qsizetype>(rows.size());
    for (qsizetype i = 0; i < count; ++i) {
        progress.SetPosition(i, count);
        const FileInfoRow& row = rows[static_cast<size_t>(i)];
        if (row.isFile)
            builder.AddFile(row);
        else
            builder.AddFolder(row);
    }
    tree.EndReset();
    progress.SetPosition(0);
}

QString FolderDisplayName(const QString& path) {
    QString folder = path;
    if (!folder.isEmpty() && IsSeparator(folder.back())) folder.chop(1);
    const qsizetype cut = std::max(folder.lastIndexOf(u'/'), folder.lastIndexOf(u'\\'));
    if (cut >= 0) return folder.mid(cut + 1);
    return folder.remove(u':');
}

QString FileDisplayName(const QString& path) {
    return path.mid(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1);
}

bool IsDriveRoot(const QString& path) {
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty()) return false;
    if (trimmed == u"/") return true;
    // "C:\" or "C:/" from a Windows package.
    return trimmed.size() == 3 && trimmed[1] == u':' && IsSeparator(trimmed[2]);
}

void UncheckDriveRoots(FileTree& files) {
    TNodeTree& tree = files.Tree();
    for (int row = 0; row < tree.RootCount(); ++row) {
        TNode* root = tree.Root(row);
        if (IsDriveRoot(files.Of(root).Path)) {
            root->SetStateIndex(kUnchecked);
            tree.NotifyChanged(root);
        }
    }
}

}  // namespace tavlo
