#include "exchange/FileTree.h"

#include <sys/stat.h>

#include <QFile>
#include <QHash>
#include <algorithm>
#include <functional>

#include "common/TQvProgressBar.h"
#include "common/Utf8Bytes.h"

namespace tavlo {

namespace {

bool IsSeparator(QChar c) {
    return c == u'/' || c == u'\\';
}

// FNV-1a over UTF-16 code units: the hashes of every beginning of a path come from one
// pass over it.
constexpr size_t kHashStart = 14695981039346656037ull;

size_t Extend(size_t hash, QChar c) {
    return (hash ^ c.unicode()) * 1099511628211ull;
}

size_t HashOf(QStringView text) {
    size_t hash = kHashStart;
    for (QChar c : text) hash = Extend(hash, c);
    return hash;
}

// A path the file tree may hold a row at, with its hash.
struct Key {
    QStringView upper;
    size_t hash;
};

// The keys a node must have to take a row: the row's own path, and every folder above it
// written with or without its closing separator.
std::vector<Key> KeysOf(const QString& upper) {
    std::vector<Key> keys;
    size_t hash = kHashStart;
    for (qsizetype i = 0; i < upper.size(); ++i) {
        const bool separator = IsSeparator(upper[i]);
        if (separator) keys.push_back({QStringView(upper).left(i), hash});
        hash = Extend(hash, upper[i]);
        if (separator) keys.push_back({QStringView(upper).left(i + 1), hash});
    }
    keys.push_back({upper, hash});
    return keys;
}

// A child's key under its parent (none: the top level).
struct ChildKey {
    const TNode* parent;
    Key key;
};

struct ChildKeyHash {
    size_t operator()(const ChildKey& k) const {
        return k.key.hash ^ (std::hash<const TNode*>{}(k.parent) * 31);
    }
};

struct ChildKeyEqual {
    bool operator()(const ChildKey& a, const ChildKey& b) const {
        return a.parent == b.parent && a.key.upper == b.key.upper;
    }
};

// Builds the tree as a walk of the nodes in order would, testing each node against the
// row, but finds the node that walk would stop at through an index of the nodes' keys.
class Builder {
  public:
    explicit Builder(FileTree& files) : files_(files), tree_(files.Tree()) {}

    void AddFolder(const FileInfoRow& row) {
        const QString upper = row.upper.trimmed();
        const std::vector<Key> keys = KeysOf(upper);
        if (tree_.IsEmpty() || !Holds(anchor_, keys)) {
            anchor_ = tree_.RootCount();
            Add(nullptr, row);
        } else {
            PlaceUnder(tree_.Root(anchor_), row, upper, keys);
        }
    }

    // The top level is walked from the anchor up to the first node that holds the row,
    // or to its end, where the row is added; the anchor moves on past the last folder
    // the row sorts after, among those the walk passed that a node follows.
    void AddFile(const FileInfoRow& row) {
        if (!filesStarted_) StartFiles();
        const QString upper = row.upper.trimmed();
        const std::vector<Key> keys = KeysOf(upper);
        const int roots = tree_.RootCount();
        const int holder = roots > 0 ? FirstHolder(nullptr, keys, anchor_) : -1;
        const int passed = LastFolderBefore(anchor_, holder < 0 ? roots - 1 : holder, row.upper);
        if (passed >= 0) anchor_ = passed + 1;
        if (holder < 0)
            Add(nullptr, row);
        else
            PlaceUnder(tree_.Root(holder), row, upper, keys);
    }

  private:
    // Until the first file the top level holds only folders, the last one the anchor;
    // files go after them.
    void StartFiles() {
        filesStarted_ = true;
        anchor_ = 0;
        for (int row = 0; row < tree_.RootCount(); ++row)
            folders_.push_back(files_.Of(tree_.Root(row)).Upper);
        foldersAscending_ = std::is_sorted(folders_.begin(), folders_.end());
    }

    bool Holds(int root, const std::vector<Key>& keys) const {
        const QString& upper = files_.Of(tree_.Root(root)).Upper;
        return std::any_of(keys.begin(), keys.end(),
                           [&](const Key& key) { return key.upper == upper; });
    }

    // The first child row of parent from row `from` on whose key is one of keys; -1 when
    // none is.
    int FirstHolder(const TNode* parent, const std::vector<Key>& keys, int from) const {
        int first = -1;
        for (const Key& key : keys) {
            const auto found = rows_.find({parent, key});
            if (found == rows_.end()) continue;
            const std::vector<int>& rows = found->second;
            const auto row = std::lower_bound(rows.begin(), rows.end(), from);
            if (row != rows.end() && (first < 0 || *row < first)) first = *row;
        }
        return first;
    }

    // The last top-level folder in [from, to) whose key sorts before upper; -1 when none
    // does. Trimming can leave the folders out of order (blanks other than trailing
    // spaces); they are then looked at one by one.
    int LastFolderBefore(int from, int to, const QString& upper) const {
        to = std::min(to, static_cast<int>(folders_.size()));
        if (to <= from) return -1;
        if (foldersAscending_) {
            const auto end = folders_.begin() + to;
            const int below = static_cast<int>(
                std::lower_bound(folders_.begin(), end, QStringView(upper)) - folders_.begin());
            return below > from ? below - 1 : -1;
        }
        for (int row = to - 1; row >= from; --row)
            if (QStringView(upper) > folders_[static_cast<size_t>(row)]) return row;
        return -1;
    }

    // The row lies at node or inside it: it joins the node with its path, or the first
    // child that holds it, level by level, or is added after the last child.
    void PlaceUnder(TNode* node, const FileInfoRow& row, const QString& upper,
                    const std::vector<Key>& keys) {
        for (;;) {
            ExportNode& facts = files_.Of(node);
            if (facts.Upper == upper) {
                facts.Refs.push_back(row.ref);
                return;
            }
            const int child = FirstHolder(node, keys, 0);
            if (child < 0) {
                Add(node, row);
                return;
            }
            node = node->Child(child);
        }
    }

    void Add(TNode* parent, const FileInfoRow& row) {
        TNode* node = files_.Add(parent, row);
        const QString& upper = files_.Of(node).Upper;
        const int at = parent ? parent->ChildCount() - 1 : tree_.RootCount() - 1;
        rows_[{parent, {upper, HashOf(upper)}}].push_back(at);
    }

    FileTree& files_;
    TNodeTree& tree_;
    int anchor_ = 0;  // a top-level row
    bool filesStarted_ = false;
    std::vector<QStringView> folders_;  // keys of the top-level folders, in order
    bool foldersAscending_ = true;
    // Rows of the children with each key under each parent, in order.
    std::unordered_map<ChildKey, std::vector<int>, ChildKeyHash, ChildKeyEqual> rows_;
};

// What a linked path names on disk.
struct LinkedEntry {
    QString path;
    bool nul = false;  // it holds a NUL, which the system would cut it at
    bool isFile = false;
    bool isFolder = false;
    qint64 size = 0;
    bool isLink = false;
    QString behindLink;
};

// The first symbolic link among the folders on the way to path (the path's beginnings
// up to each separator), or empty text. What each beginning leads through is kept in
// known, as linked paths share their folders.
QString LinkOnTheWay(const QString& path, QHash<QString, QString>& known) {
    std::vector<qsizetype> ends;
    for (qsizetype i = 1; i < path.size(); ++i)
        if (path[i] == u'/' && path[i - 1] != u'/') ends.push_back(i);
    size_t next = ends.size();
    QString found;
    for (; next > 0; --next) {
        const auto it = known.constFind(path.left(ends[next - 1]));
        if (it != known.cend()) {
            found = *it;
            break;
        }
    }
    for (; next < ends.size(); ++next) {
        const QString folder = path.left(ends[next]);
        struct stat info {};
        if (found.isEmpty() && ::lstat(QFile::encodeName(folder).constData(), &info) == 0 &&
            S_ISLNK(info.st_mode))
            found = folder;
        known.insert(folder, found);
    }
    return found;
}

LinkedEntry LookAt(const QString& path, QHash<QString, QString>& linksOnTheWay) {
    LinkedEntry entry;
    entry.path = path;
    // The system would see only the part before a NUL, which may well exist.
    if (path.contains(QChar(0))) {
        entry.nul = true;
        return entry;
    }
    QString itself = path;
    while (itself.size() > 1 && itself.endsWith(u'/')) itself.chop(1);
    const QByteArray native = QFile::encodeName(itself);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0) return entry;
    entry.isFile = S_ISREG(info.st_mode);
    entry.isFolder = S_ISDIR(info.st_mode);
    if (entry.isFile) entry.size = info.st_size;
    struct stat link {};
    entry.isLink = ::lstat(native.constData(), &link) == 0 && S_ISLNK(link.st_mode);
    if (entry.isLink) entry.size = 0;
    entry.behindLink = LinkOnTheWay(itself, linksOnTheWay);
    return entry;
}

}  // namespace

TNode* FileTree::Add(TNode* parent, const FileInfoRow& row) {
    const QString name = row.isFile ? FileDisplayName(row.path) : FolderDisplayName(row.path);
    TNode* node = tree_.Insert(parent, -1, name);
    node->SetStateIndex(kChecked);
    nodes_[node] = ExportNode{{row.ref},  row.path, row.upper.trimmed(), {},
                              row.isFile, row.size, row.isLink,          row.behindLink};
    return node;
}

void FileTree::Clear() {
    tree_.Clear();
    nodes_.clear();
}

std::vector<FileInfoRow> FillScratchFileInfo(const TNodeTree& preview, TQvProgressBar& progress,
                                             QStringList* skipped) {
    progress.SetPosition(0);
    std::vector<FileInfoRow> rows;
    // Links often share a path: each one is looked at on disk, converted and upper-cased
    // once, found again by the link's own UTF-8 bytes.
    struct Found {
        QString path;
        QString upper;
        bool exists;
        bool isFile;
        qint64 size;
        bool isLink;
        QString behindLink;
    };
    QHash<QByteArray, Found> seen;
    QHash<QString, QString> linksOnTheWay;
    std::string converted;
    const int count = preview.Count();
    for (int i = 0; i < count; ++i) {
        progress.SetPosition(i, count);
        const TNode* node = preview.NodeAt(i);
        for (int j = 0; j < node->LinkCount(); ++j) {
            const QAnyStringView link = node->LinkAt(j).path;
            if (link.isEmpty()) continue;
            const QByteArrayView bytes = Utf8Bytes(link, converted);
            auto found = seen.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
            if (found == seen.cend()) {
                const LinkedEntry entry = LookAt(link.toString(), linksOnTheWay);
                if (entry.nul && skipped)
                    *skipped
                        << QStringLiteral(
                               "%1 (skipped: it holds a NUL character, so it "
                               "names no file)")
                               .arg(QString(entry.path).replace(QChar(0), QStringLiteral("\\0")));
                found =
                    seen.insert(bytes.toByteArray(),
                                {entry.path, entry.path.toUpper(), entry.isFile || entry.isFolder,
                                 entry.isFile, entry.size, entry.isLink, entry.behindLink});
            }
            if (found->exists)
                rows.push_back({{i, j},
                                found->path,
                                found->upper,
                                found->isFile,
                                found->size,
                                found->isLink,
                                found->behindLink});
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
    // The file-system root has no last part to show: it shows as itself.
    if (IsDriveRoot(path) && path.trimmed().startsWith(u'/')) return QStringLiteral("/");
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
    // "/", also written "//".
    if (std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c == u'/'; })) return true;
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
