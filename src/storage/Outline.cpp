#include "storage/Outline.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "common/AtomicFile.h"
#include "common/FileContent.h"
#include "common/TextCodec.h"
#include "common/TextLines.h"
#include "model/NodeNaming.h"

namespace tavlo {

namespace {

const char kByteOrderMark[] = "\xEF\xBB\xBF";

template <typename Char>
bool IsIndent(Char c) {
    return c == Char('\t') || c == Char(' ');
}

// Most names need no cleaning; telling so without a copy keeps writing fast.
bool NeedsCleaning(QByteArrayView name) {
    if (name.isEmpty()) return false;
    if (IsIndent(name.front())) return true;
    return name.contains('\r') || name.contains('\n');
}

// Appends lines to one growing buffer without a temporary per name.
class OutlineBuffer {
  public:
    explicit OutlineBuffer(qsizetype expected) { bytes_.resize(expected); }

    void AppendLine(int depth, QByteArrayView text) {
        const qsizetype need = depth + text.size() + 2;
        if (used_ + need > bytes_.size()) bytes_.resize(std::max(bytes_.size() * 2, used_ + need));
        char* out = bytes_.data() + used_;
        std::memset(out, '\t', static_cast<size_t>(depth));
        out += depth;
        if (!text.isEmpty()) std::memcpy(out, text.data(), size_t(text.size()));
        out += text.size();
        *out++ = '\r';
        *out++ = '\n';
        used_ = out - bytes_.constData();
    }

    bool IsEmpty() const { return used_ == 0; }

    QByteArray Take() {
        bytes_.truncate(used_);
        return std::move(bytes_);
    }

  private:
    QByteArray bytes_;
    qsizetype used_ = 0;
};

// The first line is a root whatever its indentation, and a byte-order mark before or
// after that indentation is none of its text. Reading and writing agree on this.
QByteArrayView FirstLineText(QByteArrayView line) {
    while (!line.isEmpty()) {
        if (IsIndent(line.front()))
            line = line.sliced(1);
        else if (line.startsWith(kByteOrderMark))
            line = line.sliced(3);
        else
            break;
    }
    return line;
}

}  // namespace

QByteArray OutlineBytes(const TNodeTree& tree) {
    constexpr qsizetype kExpectedLineSize = 32;
    OutlineBuffer buffer(qsizetype(tree.Count()) * kExpectedLineSize);
    // Pre-order without recursion: trees may be deeper than the stack allows.
    std::vector<std::pair<const TNode*, int>> pending;
    for (int row = tree.RootCount() - 1; row >= 0; --row) pending.emplace_back(tree.Root(row), 0);
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        const QUtf8StringView name = node->Utf8Text();
        QByteArrayView text(name.data(), name.size());
        QByteArray cleaned;
        if (NeedsCleaning(text)) text = cleaned = CleanNodeName(name.toString()).toUtf8();
        buffer.AppendLine(depth, buffer.IsEmpty() ? FirstLineText(text) : text);
        for (int row = node->ChildCount() - 1; row >= 0; --row)
            pending.emplace_back(node->Child(row), depth + 1);
    }
    return buffer.Take();
}

Done WriteOutlineFile(const TNodeTree& tree, const QString& path, const FileMode& mode,
                      const FileFaults& faults) {
    return WriteFileAtomically(path, OutlineBytes(tree), mode, faults);
}

Done ReadOutline(QByteArrayView bytes, TNodeTree& tree) {
    // Each line is decoded on its own: a name written on Windows leaves the UTF-8 of the
    // others as it is. Names are kept in UTF-8: a UTF-8 line's bytes go in as they are, a
    // byte-order mark inside the file included, since there it is text.
    QString converted;
    const auto decode = [&](QByteArrayView line) -> QAnyStringView {
        if (line.isValidUtf8()) return QUtf8StringView(line.data(), line.size());
        converted = DecodeWindows1252(line);
        return converted;
    };

    Done result;
    tree.BeginReset();
    tree.Clear();
    std::vector<TNode*> lastAtDepth;  // the path from a root to the node read last
    ForEachLine(bytes.data(), bytes.size(), [&](qsizetype start, qsizetype length) {
        const QByteArrayView line = bytes.sliced(start, length);
        if (lastAtDepth.empty()) {
            lastAtDepth.push_back(tree.Insert(nullptr, -1, decode(FirstLineText(line))));
            return true;
        }
        qsizetype level = 0;
        while (level < length && IsIndent(line[level])) ++level;
        const QByteArrayView text = line.sliced(level);
        if (level > qsizetype(lastAtDepth.size())) {
            result = Failure{{},
                             QStringLiteral("Invalid level (%1) for item \"%2\"")
                                 .arg(QString::number(level), decode(text).toString())};
            return false;
        }
        TNode* parent = level > 0 ? lastAtDepth[size_t(level - 1)] : nullptr;
        lastAtDepth.resize(size_t(level));
        lastAtDepth.push_back(tree.Insert(parent, -1, decode(text)));
        return true;
    });
    tree.EndReset();
    return result;
}

Done ReadOutlineFile(const QString& path, TNodeTree& tree) {
    const Outcome<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes) return bytes.Why();
    return ReadOutline(*bytes, tree);
}

}  // namespace tavlo
