/*
 * Picks the picture for a role and path. IconOf reduces a node to these two and hands them to
 * IconFor, which asks the desktop source first for linked files and addresses and otherwise uses
 * the icons set up in the constructor.
 */
#include "shell/ui/RoleIconList.h"

#include "model/Node.h"

namespace tavlo {

RoleIconList::RoleIconList(const QString& iconFolder, std::unique_ptr<ShellIconSource> desktop)
    : desktop_(desktop ? std::move(desktop) : std::make_unique<MimeIconSource>()) {
    for (int i = 0; i < kNodeRoleCount; ++i)
        icons_[i] = QIcon(iconFolder + u'/' + RoleIconFileName(static_cast<NodeRole>(i)));
}

QIcon RoleIconList::Icon(NodeRole role) const {
    return icons_[static_cast<int>(role)];
}

QIcon RoleIconList::IconFor(NodeRole role, QAnyStringView path) const {
    if (role == NodeRole::LinkedFile || role == NodeRole::LinkedUrl) {
        // Trimmed, because a trailing blank would count as part of the file's suffix.
        const QIcon own = desktop_->IconFor(path.toString().trimmed());
        if (!own.isNull()) return own;
    }
    return Icon(role);
}

QIcon RoleIconList::IconOf(const TNode& node) const {
    return IconFor(RoleOf(node), node.LinkCount() > 0 ? node.LinkAt(0).path : QAnyStringView());
}

QString RoleIconFileName(NodeRole role) {
    // Indexed by the numeric value of NodeRole, so the names must stay in the order of that enum.
    static const char* const kBaseNames[kNodeRoleCount] = {
        "ico1",   "ico3", "ico4", "ico5",        "ico6",
        "ico6_1", "ico7", "ico8", "ico3_folder", "ico4_mail"};
    return QString::fromLatin1(kBaseNames[static_cast<int>(role)]) + QStringLiteral(".svg");
}

}  // namespace tavlo
