#include "model/Noderolemodle.h"

#include <type_traits>

#include "model/LinkPath.h"
#include "model/Node.h"
#include "model/NodeTree.h"
#include "model/ShellIconSource.h"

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
        return first < 0x80 && !QChar::isSpace(first);
    });
    return !settled && text.toString().trimmed().isEmpty();
}

bool HasTargetAfterPrefix(const LinkRecord* record, const QString& prefix) {
    return record && !StripPrefix(prefix, record->FPlaceName).isEmpty();
}

const QString kCategoryHint = QStringLiteral(
    "Category Node(Click  [property] on the right-clicked popup menu to set a node's "
    "property.)");

}  // namespace

bool TLocalNode::CanRun() const {
    return Record() && !Record()->FPlaceName.trimmed().isEmpty();
}

bool THyperlinkNode::CanRun() const {
    return HasTargetAfterPrefix(Record(), kHyperlinkPrefix);
}

bool TDataPackageNode::CanRun() const {
    return HasTargetAfterPrefix(Record(), kDataPackagePrefix);
}

std::unique_ptr<TNodeRoleModle> MakeRole(const LinkRecord* record) {
    if (!record) return std::make_unique<TLocalNode>(nullptr);
    const QString& kind = record->FileDepositary;
    if (kind == LinkKind::LocalOrLan) return std::make_unique<TLocalNode>(record);
    if (kind == LinkKind::Hyperlink) return std::make_unique<THyperlinkNode>(record);
    if (kind == LinkKind::DataPackage) return std::make_unique<TDataPackageNode>(record);
    if (kind == LinkKind::BookMark) return std::make_unique<TBookMarkNode>(record);
    if (kind == LinkKind::RecycleStation) return std::make_unique<TRecyclebinNode>(record);
    return nullptr;
}

bool CanRunNode(const TNode* node) {
    return CanRunLink(node ? node->FirstLink() : nullptr);
}

bool CanRunLink(const LinkRecord* record) {
    const std::unique_ptr<TNodeRoleModle> role = MakeRole(record);
    return role && role->CanRun();
}

int RoleCode(const QString& kind) {
    if (kind == LinkKind::Hyperlink) return kHyperlinkRoleCode;
    if (kind == LinkKind::RecycleStation) return kRecycleBinRoleCode;
    if (kind == LinkKind::BookMark) return kBookmarkRoleCode;
    if (kind == LinkKind::DataPackage) return kDataPackageRoleCode;
    return kLinkRoleCode;
}

QString NodeHint(const TNode* node) {
    return LinkHint(node ? node->FirstLink() : nullptr);
}

QString LinkHint(const LinkRecord* record) {
    if (!record) return kCategoryHint;
    const QString& kind = record->FileDepositary;
    if (kind == LinkKind::Hyperlink)
        return QStringLiteral(
            "Hyper-Link Node (Press [F9] or [ENTER] jumping to relative Link Node.)");
    if (kind == LinkKind::RecycleStation)
        return QStringLiteral("Recycle Node(Temporarily storing deleted node)");
    if (kind == LinkKind::BookMark) return QStringLiteral("Bookmark Node(Storing bookmark Node)");
    if (kind == LinkKind::DataPackage)
        return QStringLiteral(
            "Data Package Node (Press [F9] or [ENTER] to open data package project linked by "
            "then node)");
    if (record->FPlaceName.isEmpty()) return kCategoryHint;
    return QStringLiteral("Linking Node(Press [F9] or [RETURN] to open Node Linking program.)");
}

int RoleIconIndexFor(QAnyStringView path, int roleCode, bool full) {
    switch (roleCode) {
        case kRecycleBinRoleCode:
            return RoleIconIndex(full ? RoleIcon::RecycleBinFull : RoleIcon::RecycleBinEmpty);
        case kBookmarkRoleCode:
            return RoleIconIndex(RoleIcon::Bookmark);
        case kDataPackageRoleCode:
            return RoleIconIndex(RoleIcon::DataPackage);
        case kHyperlinkRoleCode:
            return RoleIconIndex(RoleIcon::Hyperlink);
        default:
            break;
    }
    if (IsBlank(path)) return RoleIconIndex(RoleIcon::Category);
    // The desktop's own icon for the file or address wins over the generic one.
    const int shellIndex = ShellIconIndexFor(path);
    if (shellIndex >= 0) return shellIndex;
    return RoleIconIndex(IsUrl(path) ? RoleIcon::LinkedUrl : RoleIcon::LinkedFile);
}

void SetNodeIcon(TNode* node, QAnyStringView path, int roleCode, bool full) {
    const int index = RoleIconIndexFor(path, roleCode, full);
    if (node->ImageIndex() == index && node->StateIndex() == kNoMark) return;
    node->SetImageIndex(index);
    node->SetStateIndex(kNoMark);
    if (node->Tree()) node->Tree()->NotifyChanged(node);
}

void RefreshNodeIcon(TNode* node) {
    if (node->LinkCount() == 0) {
        SetNodeIcon(node, QString(), kLinkRoleCode, false);
        return;
    }
    const LinkFields first = node->LinkAt(0);
    SetNodeIcon(node, first.path, RoleCode(first.kind), node->HasChildren());
}

int LinkItemIconIndex(const QString& path, int roleCode, int currentIndex) {
    if (roleCode == kRecycleBinRoleCode || roleCode == kBookmarkRoleCode) return currentIndex;
    return RoleIconIndexFor(path, roleCode, false);
}

}  // namespace tavlo
