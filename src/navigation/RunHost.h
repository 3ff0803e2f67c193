#pragma once

#include <QString>

#include "navigation/ShellOpen.h"

namespace tavlo {

class TNode;
class TNodeTree;

// What running a link needs from the main window. The window implements it; tests use a
// fake that records the calls.
class RunHost {
  public:
    virtual ~RunHost() = default;

    // The tree of the open package, where node links are looked up.
    virtual TNodeTree& MainTree() = 0;
    // The open package's folder (empty for a new package), where relative package links
    // start.
    virtual QString PackageFolder() const = 0;
    // Gives the main tree the focus, selects the node and scrolls it into view.
    virtual void SelectNode(TNode* node) = 0;
    // Opens another data package in this window: save prompt, log-on, load. Giving up
    // at the prompt or the log-on keeps the current package open.
    virtual void OpenPackage(const QString& folder) = 0;
    // Tells the person why a link did not run: at once, or once the desktop has tried,
    // which may be after the host has gone; by then it tells nobody.
    virtual TellFailure FailureTeller() = 0;

    // The history of run links; a host without one records nothing.

    // True while the person steps through the history with Back and Next.
    virtual bool Browsing() const { return false; }
    // Remembers a run: the node, the run record's display position and its path.
    virtual void RecordRun(TNode* /*node*/, int /*displayPosition*/, const QString& /*path*/) {}
    // Stops stepping through the history.
    virtual void EndBrowsing() {}
};

}  // namespace tavlo
