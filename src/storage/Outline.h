#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "common/AtomicFile.h"
#include "model/NodeTree.h"

namespace tavlo {

// TData.fam, the tree outline: one line per node in pre-order, a TAB per level of
// depth, the node's text in UTF-8, CR LF after every line, no byte-order mark.

// The outline of the tree; an empty tree gives no bytes. Indentation and line ends are
// the outline's structure, so a name is written cleaned as a typed name is (no line
// breaks, no leading TABs or spaces; the first line neither starts with U+FEFF, which
// would read as a byte-order mark); otherwise the file would read back as another tree
// or not at all.
QByteArray OutlineBytes(const TNodeTree& tree);
// Writes the outline atomically; on failure the old file stays and the cause says why.
Done WriteOutlineFile(const TNodeTree& tree, const QString& path, const FileMode& mode = {},
                      const FileFaults& faults = {});

// Replaces the tree's nodes by the outline, leniently: lines end at CR LF, CR or LF;
// every line, an empty one too, is a node; each leading TAB or space is one level; the
// first line is a root whatever its indentation, and byte-order marks around that
// indentation are skipped.
// A line's text is UTF-8, or Windows-1252 when its bytes are not valid UTF-8. A line more than
// one level below the line before it stops the reading with "Invalid level (n) for item
// "text""; the nodes read until then stay. Observers see one reset.
Done ReadOutline(QByteArrayView bytes, TNodeTree& tree);
// The same from a file; a file that cannot be read leaves the tree untouched.
Done ReadOutlineFile(const QString& path, TNodeTree& tree);

}  // namespace tavlo
