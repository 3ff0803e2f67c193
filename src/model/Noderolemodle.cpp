/*
 * Decides from a link record's kind and path whether a link can be run and which status-bar hint
 * it gets. Calls for a node reduce to its first link and then share the path of the link calls.
 * CanRunLink asks the role that MakeRole picks, while LinkHint compares the kinds itself, so a new
 * kind may need a branch in both.
 */
#include "model/Noderolemodle.h"

#include "model/LinkPath.h"
#include "model/Node.h"

namespace tavlo {

namespace {

bool HasTargetAfterPrefix(const LinkRecord* record, const QString& prefix) {
    // A path with nothing left after its prefix names no target and cannot run.
    return record && !StripPrefix(prefix, record->FPlaceName).isEmpty();
}

const QString kCategoryHint = QStringLiteral(
    "Category Node(Click  [property] on the right-clicked popup menu to set a node's "
    "property.)");

}  // namespace

bool TLocalNode::CanRun() const {
    // Trimming makes a path of blanks count as empty.
    return Record() && !Record()->FPlaceName.trimmed().isEmpty();
}

bool THyperlinkNode::CanRun() const {
    return HasTargetAfterPrefix(Record(), kHyperlinkPrefix);
}

bool TDataPackageNode::CanRun() const {
    return HasTargetAfterPrefix(Record(), kDataPackagePrefix);
}

// The role keeps the pointer, not a copy, so the record must outlive it.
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
    // A null node is handled like a missing record: MakeRole gives a local role, whose CanRun is
    // false.
    return CanRunLink(node ? node->FirstLink() : nullptr);
}

bool CanRunLink(const LinkRecord* record) {
    const std::unique_ptr<TNodeRoleModle> role = MakeRole(record);
    return role && role->CanRun();
}

QString NodeHint(const TNode* node) {
    return LinkHint(node ? node->FirstLink() : nullptr);
}

QString LinkHint(const LinkRecord* record) {
    if (!record) return kCategoryHint;
    // The kind is tested before the path, so a hyperlink with an empty path still gets the
    // hyperlink hint.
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
    // Kinds without a branch above, such as "MAIL", are told apart by their path alone.
    if (record->FPlaceName.isEmpty()) return kCategoryHint;
    return QStringLiteral("Linking Node(Press [F9] or [RETURN] to open Node Linking program.)");
}

}  // namespace tavlo
