#include "navigation/RunLink.h"

#include "model/Node.h"
#include "navigation/RunHost.h"
#include "navigation/ShellOpen.h"
#include "navigation/SpecialLink.h"

namespace tavlo {

namespace {

void RunRecord(RunHost& host, TNode* node, LinkRecord& record, int displayPosition) {
    // A path of blanks opens nothing and would only add a blank entry to the history.
    if (record.FPlaceName.trimmed().isEmpty()) return;
    if (record.FileDepositary == LinkKind::LocalOrLan)
        RunLocalLink(host, record.FPlaceName, node, displayPosition);
    else
        RunSpecialLink(host, record);
}

}  // namespace

void RunNode(RunHost& host, TNode* node) {
    LinkRecord* own = node ? node->FirstLink() : nullptr;
    if (own) RunRecord(host, node, *own, 0);
}

void RunSelectedLink(RunHost& host, TNode* node, int displayPosition) {
    if (!node || displayPosition < 1 || displayPosition >= node->LinkCount()) return;
    RunRecord(host, node, *node->Links()->At(displayPosition), displayPosition);
    host.EndBrowsing();
}

void RunLocalLink(RunHost& host, const QString& path, TNode* node, int displayPosition) {
    ShellOpen(path);
    if (!host.Browsing()) host.RecordRun(node, displayPosition, path);
}

}  // namespace tavlo
