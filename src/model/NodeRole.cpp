/*
 * Settles a node's role from its first link, cheapest test first: the kind, then the path's text,
 * and only for what is left a look at the disk.
 */
#include "model/NodeRole.h"

#include <QFileInfo>
#include <type_traits>

#include "model/LinkPath.h"
#include "model/Node.h"

namespace tavlo {

namespace {

// Empty or only white space. Most paths start with a character that settles it.
bool IsBlank(QAnyStringView text) {
    if (text.isEmpty()) return true;
    const bool settled = text.visit([](auto view) {
        char32_t first;
        if constexpr (std::is_same_v<decltype(view), QStringView>)
            first = view.front().unicode();
        else
            first = static_cast<unsigned char>(view.data()[0]);
        // From 0x80 up one unit can't decide: the UTF-8 byte 0xE3 may begin the blank U+3000 or a
        // letter, so such text takes the full trim below.
        return first < 0x80 && !QChar::isSpace(first);
    });
    return !settled && text.toString().trimmed().isEmpty();
}

}  // namespace

NodeRole RoleOfLink(const QString& kind, QAnyStringView path, bool holdsNodes) {
    if (kind == LinkKind::Hyperlink) return NodeRole::Hyperlink;
    if (kind == LinkKind::RecycleStation)
        return holdsNodes ? NodeRole::RecycleBinFull : NodeRole::RecycleBinEmpty;
    if (kind == LinkKind::BookMark) return NodeRole::Bookmark;
    if (kind == LinkKind::DataPackage) return NodeRole::DataPackage;
    // Comes before the mail test, so a "MAIL" link with a blank path is a category.
    if (IsBlank(path)) return NodeRole::Category;
    if (IsUrl(path)) return NodeRole::LinkedUrl;
    const QString local = path.toString().trimmed();
    if (kind == LinkKind::Mail || IsMailAddress(local)) return NodeRole::LinkedMail;
    // isDir() is false for a path that doesn't exist, so a missing target counts as a file.
    return QFileInfo(local).isDir() ? NodeRole::LinkedFolder : NodeRole::LinkedFile;
}

NodeRole RoleOf(const TNode& node) {
    if (node.LinkCount() == 0) return NodeRole::Category;
    const LinkFields first = node.LinkAt(0);
    return RoleOfLink(first.kind, first.path, node.HasChildren());
}

}  // namespace tavlo
