#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <unordered_set>
#include <vector>

#include "common/Notice.h"
#include "common/PersonInterface.h"
#include "exchange/FileTree.h"
#include "model/NodeTree.h"

namespace tavlo {

// What the export and the import share: the wizard's three trees (selection, preview,
// files), the step they are at, and the copy walk with its Abort/Retry/Ignore and Break.
// A wizard window drives an engine step by step (Next, Back) and shows its trees; the
// engines never show a window themselves and speak through the person their caller
// hands them, which also shows their progress and lets events run during a copy.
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
    // that is the run, after which the step stays.
    bool Next();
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
    // and skipped (tavlo-cli).
    void SetAskOnCopyFailure(bool ask) { askOnFailure_ = ask; }

    // Step 2: the preview tree from the taken nodes of the selection tree; false after
    // telling notTaken when nothing is taken.
    bool BuildPreview(const QString& notTaken);
    // Step 3: the file tree of the preview's linked files and folders, drive roots
    // unchecked.
    void PrepareFiles();

    // What a run left out (refused destinations, failed copies the person ignored, files
    // kept), each with why.
    const QStringList& LeftOut() const { return leftOut_; }

    // The closing message of a run is kept instead of told, for a caller whose run
    // completes only later (tavlo-cli's import, once the package is saved).
    void HoldOutcome() { holdOutcome_ = true; }
    struct Told {
        QString text;
        PersonInterface::Icon icon = PersonInterface::Icon::Information;
    };
    const Told& HeldOutcome() const { return heldOutcome_; }
    // Removes what the last run copied where nothing stood, for a run whose result was
    // not kept; gives what stays, each with why (files it replaced stay too). It needs
    // nothing of the package, which may be gone by then.
    QStringList RemoveCopies();

  protected:
    // Step 1: the folder of the other package, and the selection tree filled.
    virtual bool FirstStep() = 0;
    // What step 2 tells when no node is taken.
    virtual QString NothingTakenText() const = 0;
    // The folder every copy lands in.
    virtual QString CopyBase() const = 0;
    // Step 4. Returns the break flag: kGoOn when the run went through.
    virtual int Run() = 0;

    void StepUp() {
        if (step_ < 3) ++step_;
    }
    void StepDown() {
        if (step_ > 0) --step_;
    }

    // The copy part of a run: every taken file-tree node gets its NewPath from
    // destinationOf (empty text with the reason: refused and left out), the checked ones
    // are copied there, each whole, and the preview's links are pointed at the copies in
    // place. Returns the break flag, after telling an Abort.
    int CopyFiles(const std::function<QString(const TNode*, QString* why)>& destinationOf);
    // The closing message: the headline, then what was left out.
    QString Outcome(const QString& headline) const;
    // Tells the closing message, or keeps it when it is held.
    void TellOutcome(const QString& text, PersonInterface::Icon icon);
    // Empties the preview and the file tree.
    void ClearPreview();
    // Tells each notice of a piece of work to the person.
    void Tell(const Notices& notices);

    PersonInterface& person_;
    TNodeTree selection_;
    TNodeTree preview_;
    FileTree files_;
    QStringList leftOut_;

  private:
    void AssignDestinations(
        const std::function<QString(const TNode*, QString* why)>& destinationOf);
    int CopyCheckedFiles();
    void PointLinksAtCopies();
    // Why the node's copy is refused whatever its destination: it lies behind a link,
    // or it is a folder holding the copies' own folder; empty text when it is not.
    QString Refusal(const ExportNode& facts, const QString& realBase) const;
    // Whether the walk copies the node whole: checked and not refused (what is chosen
    // inside a refused folder is copied one by one).
    bool CopiedWhole(const TNode* node) const;
    qint64 CheckedBytes(const TNode* first) const;
    int CopyWalk(TNode* first, class FileCopier& copier);
    void CopyNode(TNode* node, FileCopier& copier);
    void MarkPlaced(const TNode* node);

    int step_ = 0;
    int breakFlag_ = kGoOn;
    bool askOnFailure_ = true;
    std::function<void(const QString&)> label_;
    QStringList skipped_;  // linked paths that name no file although they look so
    QString madeUnder_;    // the folder the last run copied into
    QStringList made_;     // what the last run's copies made where nothing stood
    QStringList replaced_;
    bool holdOutcome_ = false;
    Told heldOutcome_;
    std::unordered_set<const TNode*> placed_;  // file-tree nodes whose copy is in place
    // The preview's nodes in pre-order when the file tree was built, which the links'
    // references count by: pointing a first link elsewhere may move its node.
    std::vector<TNode*> previewNodes_;
};

}  // namespace tavlo
