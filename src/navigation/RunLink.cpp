/*
 * Both entry points lead to one dispatcher, which drops blank paths and then sends the link to the
 * desktop or to the special links by its kind.
 */
#include "navigation/RunLink.h"

#include "model/Node.h"
#include "navigation/RunHost.h"
#include "navigation/ShellOpen.h"
#include "navigation/SpecialLink.h"

namespace tavlo {

namespace {

// The node must exist and the position must be below its LinkCount(); both callers check this
// first.
void RunLinkAt(RunHost& host, TNode* node, int position) {
    const LinkFields link = node->LinkAt(position);
    const QString path = link.path.toString();
    // A path of blanks opens nothing and would only add a blank entry to the history.
    if (path.trimmed().isEmpty()) return;
    if (link.kind == LinkKind::LocalOrLan)
        RunLocalLink(host, path, node, position);
    else
        RunSpecialLink(host, node, position);
}

}  // namespace

void RunNode(RunHost& host, TNode* node) {
    if (node && node->LinkCount() > 0) RunLinkAt(host, node, 0);
}

void RunSelectedLink(RunHost& host, TNode* node, int displayPosition) {
    if (!node || displayPosition < 1 || displayPosition >= node->LinkCount()) return;
    RunLinkAt(host, node, displayPosition);
    // Browsing ends only after the run: RunLocalLink asks Browsing(), so the other order would
    // record a run made while browsing.
    host.EndBrowsing();
}

void RunLocalLink(RunHost& host, const QString& path, TNode* node, int displayPosition) {
    ShellOpen(path, host.FailureTeller());
    if (!host.Browsing()) host.RecordRun(node, displayPosition, path);
}

}  // namespace tavlo
