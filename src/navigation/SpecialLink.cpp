#include "navigation/SpecialLink.h"

#include "common/FolderPath.h"
#include "model/LinkPath.h"
#include "model/NodePaths.h"
#include "navigation/RunHost.h"
#include "storage/PackagePath.h"

namespace tavlo {

bool RunSpecialLink(RunHost& host, TNode* node, int position) {
    const QString kind = node->LinkAt(position).kind;
    if (kind == LinkKind::Hyperlink) {
        if (const Done jumped = JumpToLinkedNode(host, node, position); !jumped)
            host.FailureTeller()(jumped.Why());
        return true;
    }
    if (kind == LinkKind::DataPackage) {
        OpenLinkedPackage(host, node, position);
        return true;
    }
    return false;
}

Done JumpToLinkedNode(RunHost& host, TNode* node, int position) {
    TNodeTree& tree = host.MainTree();
    const LinkFields link = node->LinkAt(position);
    // A node cut away into the undo journal or the clipboard still exists, but is no
    // longer one the main tree can select.
    TNode* target = link.linked ? link.linked->Get() : nullptr;
    if (target && target->Tree() == &tree) {
        host.SelectNode(target);
        return {};
    }
    const QString path = link.path.toString();
    if (!path.isEmpty()) {
        target = FindNodeByPath(StripPrefix(kHyperlinkPrefix, path), tree);
        if (target) {
            node->Tree()->SetLinkedNode(node, position, target);
            host.SelectNode(target);
            return {};
        }
    }
    return Failure{
        QStringLiteral("No Found for Linked Node!"), {}, PersonInterface::Icon::Information};
}

bool OpenLinkedPackage(RunHost& host, const TNode* node, int position) {
    const QString folder = RemoveTrailingSeparator(
        StripPrefix(kDataPackagePrefix, node->LinkAt(position).path.toString()));
    // The check's answer is the package folder itself, also for a link to its "Tavlo"
    // subfolder or a path relative to the open package.
    const Outcome<QString> package = CheckPackagePath(folder, host.PackageFolder());
    if (!package) {
        host.FailureTeller()(package.Why());
        return false;
    }
    host.OpenPackage(*package);
    return true;
}

}  // namespace tavlo
