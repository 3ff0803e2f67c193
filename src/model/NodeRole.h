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
    LinkedFile,  // a path of an ordinary kind that is no address nor an existing folder
    LinkedUrl,   // a web, FTP or streaming address
    Hyperlink,
    RecycleBinEmpty,
    RecycleBinFull,
    Bookmark,
    DataPackage,
    LinkedFolder,  // a path of an ordinary kind naming an existing folder
    LinkedMail,    // a mail address: a "mailto:" path, or any path of kind "MAIL"
};

inline constexpr int kNodeRoleCount = 10;

// The role of a link of the kind and path. Holds nodes applies to the recycle bin. A
// local path is looked up on disk, to tell a folder from a file.
NodeRole RoleOfLink(const QString& kind, QAnyStringView path, bool holdsNodes = false);
// The role of a node by its first link, read in place.
NodeRole RoleOf(const TNode& node);

}  // namespace tavlo
