#pragma once

#include <QAnyStringView>
#include <QString>

namespace tavlo {

class TNode;

// What a node or link is, as far as its look goes; the views pick its icon by it. It
// follows from the first link's kind and path, and for the recycle bin from whether it
// holds nodes, so it is worked out when asked and never goes stale.
enum class NodeRole {
    Category,    // no link, or an empty path of an ordinary kind
    LinkedFile,  // a path of an ordinary kind that is no web address
    LinkedUrl,   // a web, FTP or streaming address
    Hyperlink,
    RecycleBinEmpty,
    RecycleBinFull,
    Bookmark,
    DataPackage,
};

inline constexpr int kNodeRoleCount = 8;

// The role of a link of the kind and path. Holds nodes applies to the recycle bin.
NodeRole RoleOfLink(const QString& kind, QAnyStringView path, bool holdsNodes = false);
// The role of a node by its first link, read in place.
NodeRole RoleOf(const TNode& node);

}  // namespace tavlo
