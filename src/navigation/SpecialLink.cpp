#include "navigation/SpecialLink.h"

#include "common/FolderPath.h"
#include "common/PersonInterface.h"
#include "model/LinkPath.h"
#include "model/TreeUtilities.h"
#include "navigation/RunHost.h"
#include "storage/PackagePath.h"

namespace tavlo {

bool RunSpecialLink(RunHost& host, LinkRecord& record) {
    if (record.FileDepositary == LinkKind::Hyperlink) {
        JumpToLinkedNode(host, record);
        return true;
    }
    if (record.FileDepositary == LinkKind::DataPackage) {
        OpenLinkedPackage(host, record);
        return true;
    }
    return false;
}

void JumpToLinkedNode(RunHost& host, LinkRecord& record) {
    TNodeTree& tree = host.MainTree();
    // A node cut away into the undo journal or the clipboard still exists, but is no
    // longer one the main tree can select.
    TNode* target = record.LinkedNode.Get();
    if (target && target->Tree() == &tree) {
        host.SelectNode(target);
        return;
    }
    if (!record.FPlaceName.isEmpty()) {
        target = FindNodeByPath(StripPrefix(kHyperlinkPrefix, record.FPlaceName), tree);
        if (target) {
            host.SelectNode(target);
            record.LinkedNode = NodeRef(target);
            return;
        }
    }
    Person().Tell(QStringLiteral("No Found for Linked Node!"), PersonInterface::Icon::Information);
}

bool OpenLinkedPackage(RunHost& host, const LinkRecord& record) {
    const QString folder =
        RemoveTrailingSeparator(StripPrefix(kDataPackagePrefix, record.FPlaceName));
    // The check's answer is the package folder itself, also for a link to its "Tavlo"
    // subfolder or a path relative to the open package.
    const QString package = CheckPackagePath(folder, true, host.PackageFolder());
    if (package.isEmpty()) return false;
    host.OpenPackage(package);
    return true;
}

}  // namespace tavlo
