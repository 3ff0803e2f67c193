#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <unordered_set>
#include <vector>

#include "common/Notice.h"
#include "common/Outcome.h"
#include "common/PersonInterface.h"
#include "exchange/FileTree.h"
#include "model/NodeTree.h"

namespace tavlo {

// What the export and the import share: the wizard's three trees (selection, preview,
// files), the step they are at, and the copy walk with its Abort/Retry/Ignore and Break.
// A wizard window drives an engine step by step (Next, Back) and shows its trees; the
// engines never show a window themselves and tell the person nothing: each step gives
// back what the person is to hear of it, and their caller tells it. The person their
// caller hands them answers the copy's questions, shows progress and lets events run
// during a copy.
class TQvComInterface {
  public:
    // Values of the copy walk's break flag.
    enum BreakFlag { kGoOn = 0, kAborted = 1, kBroken = 2 };

    explicit TQvComInterface(PersonInterface& person) : person_(person) {}
    virtual ~TQvComInterface();
    TQvComInterface(const TQvComInterface&) = delete;
    TQvComInterface& operator=(const TQvComInterface&) = delete;

    // 0 for step 1 of 4, up to 3.
    int Step() const { return step_; }
    // Does the work of the current step and moves on when it succeeded; at the last step
    // that is the run, after which the step stays. What the person is to hear along the
    // way (the warnings of a package read or written, each file a run could not copy, the
    // run's closing message last) is added to told, in order; a failure is told after
    // them, unless it has no text (a Break, a log-on given up).
    Done Next(Notices& told);
    // One step back, releasing what the step being left built.
    virtual void Back();

    TNodeTree& SelectionTree() { return selection_; }
    TNodeTree& PreviewTree() { return preview_; }
    FileTree& Files() { return files_; }

    // The Break button: the copy walk stops before its next chunk.
    void RequestBreak() { breakFlag_ = kBroken; }
    // Where the wizard shows "Copying files:" and the path being copied.
    void SetLabelListener(std::function<void(const QString&)> listener) {
        label_ = std::move(listener);
    }
    // Whether a copy that fails asks Abort, Retry or Ignore (the wizard) or is reported
    // among the run's notices and skipped (tavlo-cli).
    void SetAskOnCopyFailure(bool ask) { askOnFailure_ = ask; }

    // Step 2: the preview tree from the taken nodes of the selection tree; notTaken when
    // nothing is taken.
    Done BuildPreview(const QString& notTaken);
    // Step 3: the file tree of the preview's linked files and folders, drive roots
    // unchecked.
    void PrepareFiles();

    // What a run left out (refused destinations, failed copies the person ignored, files
    // kept), each with why.
    const QStringList& LeftOut() const { return leftOut_; }

    // Removes what the last run copied where nothing stood, for a run whose result was
    // not kept; gives what stays, each with why (files it replaced stay too). It needs
    // nothing of the package, which may be gone by then.
    QStringList RemoveCopies();

  protected:
    // Step 1: the folder of the other package, and the selection tree filled.
    virtual Done FirstStep(Notices& told) = 0;
    // What step 2 tells when no node is taken.
    virtual QString NothingTakenText() const = 0;
    // The folder every copy lands in.
    virtual QString CopyBase() const = 0;
    // Step 4, the run.
    virtual Done Run(Notices& told) = 0;

    void StepUp() {
        if (step_ < 3) ++step_;
    }
    void StepDown() {
        if (step_ > 0) --step_;
    }

    // Where a file-tree node's copy goes, or why it is refused (the reason as the cause).
    using DestinationOf = std::function<Outcome<QString>(const TNode*)>;
    // The copy part of a run: every taken file-tree node gets its NewPath from
    // destinationOf (refused: left out), the checked ones are copied there, each whole,
    // and the preview's links are pointed at the copies in place. Fails on an Abort (with
    // its message) or a Break (without).
    Done CopyFiles(const DestinationOf& destinationOf, Notices& told);
    // The closing message: the headline, then what was left out.
    QString ClosingText(const QString& headline) const;
    // Empties the preview and the file tree.
    void ClearPreview();
    // A package read or written that failed with notices: all but the last join told, the
    // last is the failure (none: a failure without text).
    static Failure FailureAmong(const Notices& notices, Notices& told);

    PersonInterface& person_;
    TNodeTree selection_;
    TNodeTree preview_;
    FileTree files_;
    QStringList leftOut_;

  private:
    void AssignDestinations(const DestinationOf& destinationOf);
    int CopyCheckedFiles(Notices& told);
    void PointLinksAtCopies();
    // Why the node's copy is refused whatever its destination: it lies behind a link,
    // or it is a folder holding the copies' own folder; empty text when it is not.
    QString Refusal(const ExportNode& facts, const QString& realBase) const;
    // Whether the walk copies the node whole: checked and not refused (what is chosen
    // inside a refused folder is copied one by one).
    bool CopiedWhole(const TNode* node) const;
    qint64 CheckedBytes(const TNode* first) const;
    int CopyWalk(TNode* first, class FileCopier& copier, Notices& told);
    void CopyNode(TNode* node, FileCopier& copier, Notices& told);
    void MarkPlaced(const TNode* node);

    int step_ = 0;
    int breakFlag_ = kGoOn;
    bool askOnFailure_ = true;
    std::function<void(const QString&)> label_;
    QStringList skipped_;  // linked paths that name no file although they look so
    QString madeUnder_;    // the folder the last run copied into
    QStringList made_;     // what the last run's copies made where nothing stood
    QStringList replaced_;
    std::unordered_set<const TNode*> placed_;  // file-tree nodes whose copy is in place
    // The preview's nodes in pre-order when the file tree was built, which the links'
    // references count by: pointing a first link elsewhere may move its node.
    std::vector<TNode*> previewNodes_;
};

}  // namespace tavlo
