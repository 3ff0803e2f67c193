/*
 * Carries an export through its steps: a first step, a preview tree copied from the marked nodes,
 * a tree of the files their links name, and the run itself. The run calls CopyFiles, which gives
 * each accepted file or folder a destination, copies it and then points the preview's links at the
 * copies. The file tree refers to preview nodes by index, so the preview must stay as it was when
 * the files were prepared. One break flag, shared by the copier's callback and the recursive walk,
 * ends the copying early. Whatever was refused, skipped or failed gathers in a list for the
 * closing text.
 */
#include "exchange/ComInterface.h"

#include <sys/stat.h>

#include <QFile>
#include <algorithm>

#include "common/FolderPath.h"
#include "common/PersonInterface.h"
#include "common/TQvProgressBar.h"
#include "exchange/FileCopy.h"
#include "model/CheckMarks.h"
#include "model/SubtreeCopies.h"
#include "model/TreeWalk.h"

namespace tavlo {

namespace {

// lstat looks at the link itself, so a symbolic link whose target is gone still counts as
// something.
bool SomethingAt(const QString& path) {
    struct stat info {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

template <typename F>
void ForEachNode(const TNodeTree& tree, F&& f) {
    for (int i = 0; i < tree.Count(); ++i) f(tree.NodeAt(i));
}

}  // namespace

TQvComInterface::~TQvComInterface() = default;

// The step moves on only after success, so a failed step can be tried again. The run returns
// directly and leaves the step at 3, from where Back works as usual.
Done TQvComInterface::Next(Notices& told) {
    Done done;
    switch (step_) {
        case 0:
            done = FirstStep(told);
            break;
        case 1:
            done = BuildPreview(NothingTakenText());
            break;
        case 2:
            PrepareFiles();
            break;
        default:
            return Run(told);  // the run keeps the last step
    }
    if (done) StepUp();
    return done;
}

// The last notice becomes the failure and the earlier ones go to told: of three notices, two are
// appended and the third is returned. No notices give an empty failure.
Failure TQvComInterface::FailureAmong(const Notices& notices, Notices& told) {
    if (notices.empty()) return {};
    told.insert(told.end(), notices.begin(), notices.end() - 1);
    return {notices.back().text, {}, notices.back().icon};
}

// Undoes what the step before had built: leaving step 3 drops the file tree made in step 2,
// leaving step 2 drops the preview made in step 1.
void TQvComInterface::Back() {
    if (step_ == 3) files_.Clear();
    if (step_ == 2) ClearPreview();
    StepDown();
}

// previewNodes_ points into the preview, so the two must be emptied together.
void TQvComInterface::ClearPreview() {
    files_.Clear();
    previewNodes_.clear();
    preview_.Clear();
}

// Starts from an empty preview, so a repeated call does not add the same nodes twice. The bar
// follows the root's place among all nodes: a root at index 40 of 100 shows 40 of 100.
Done TQvComInterface::BuildPreview(const QString& notTaken) {
    ClearPreview();
    TQvProgressBar progress(person_);
    preview_.BeginReset();
    for (int row = 0; row < selection_.RootCount(); ++row) {
        TNode* root = selection_.Root(row);
        progress.SetPosition(selection_.AbsoluteIndex(root), selection_.Count());
        CopyMarked(root, nullptr, preview_);
    }
    preview_.EndReset();
    progress.SetPosition(0);
    if (!preview_.IsEmpty()) return {};
    return Failure{notTaken};
}

void TQvComInterface::PrepareFiles() {
    TQvProgressBar progress(person_);
    skipped_.clear();
    BuildFileTree(FillScratchFileInfo(preview_, progress, &skipped_), files_, progress);
    UncheckDriveRoots(files_);
    // A LinkRef names its preview node by absolute index. This list, in the same order, turns that
    // number back into a node when the links are redirected.
    previewNodes_.clear();
    for (int i = 0; i < preview_.Count(); ++i) previewNodes_.push_back(preview_.NodeAt(i));
}

// Restarting from skipped_ keeps an earlier run's entries out of the list. Destinations come
// before copying because CopiedWhole tests them. Links change only after a walk that ran to its
// end; a broken one returns a failure without text.
Done TQvComInterface::CopyFiles(const DestinationOf& destinationOf, Notices& told) {
    leftOut_ = skipped_;
    AssignDestinations(destinationOf);
    switch (CopyCheckedFiles(told)) {
        case kAborted:
            return Failure{ClosingText(QStringLiteral("error, operation is cancelled! "))};
        case kBroken:
            return Failure{};
        default:
            PointLinksAtCopies();
            return {};
    }
}

void TQvComInterface::AssignDestinations(const DestinationOf& destinationOf) {
    const QString realBase = CanonicalFolder(CopyBase());
    ForEachNode(files_.Tree(), [&](const TNode* node) {
        ExportNode& facts = files_.Of(node);
        // Clearing first, also for nodes not taken, makes a non-empty NewPath mean that this run
        // accepted the node.
        facts.NewPath.clear();
        if (!IsTaken(node)) return;
        QString why = Refusal(facts, realBase);
        if (why.isEmpty()) {
            Outcome<QString> destination = destinationOf(node);
            if (destination) {
                facts.NewPath = std::move(destination).Value();
                return;
            }
            why = destination.Why().Text();
        }
        leftOut_ << QStringLiteral("%1 (refused: %2)").arg(facts.Path, why);
    });
}

// Returns an empty text when the node may be copied. The folder tests compare canonical paths, so
// a symbolic link on the way does not hide that one folder holds the other.
QString TQvComInterface::Refusal(const ExportNode& facts, const QString& realBase) const {
    if (!facts.BehindLink.isEmpty())
        return QStringLiteral("it lies behind the symbolic link %1, which is not followed")
            .arg(facts.BehindLink);
    if (facts.IsFile || facts.IsLink) return {};
    // Such a folder would be copied into itself, and the root would be walked whole.
    const QString folder = CanonicalFolder(facts.Path.trimmed());
    // Needs its own test, since the prefix test below would look for "//".
    if (folder == u"/") return QStringLiteral("it is the root of the file system");
    // The added slash keeps similar names apart: /data/in holds /data/in/out but not /data/input.
    if (realBase == folder || realBase.startsWith(folder + u'/'))
        return QStringLiteral("it holds %1, where the copies go").arg(CopyBase());
    return {};
}

int TQvComInterface::CopyCheckedFiles(Notices& told) {
    breakFlag_ = kGoOn;
    placed_.clear();
    const qint64 total = CheckedBytes(files_.Tree().FirstRoot());
    TQvProgressBar progress(person_);
    FileCopier copier(
        CopyBase(), person_,
        [this] {
            // Handling events keeps the program responsive during a long copy, and a flag changed
            // meanwhile stops the copier.
            person_.ProcessEvents();
            return breakFlag_ != kGoOn;
        },
        // A file may have grown since its size was taken.
        [&](qint64 done) { progress.SetPosition(std::min(done, total), total); });
    const int flag = CopyWalk(files_.Tree().FirstRoot(), copier, told);
    // Taken over whatever the flag says, so that RemoveCopies can also clear up after an aborted
    // run.
    leftOut_ << copier.LeftOut();
    madeUnder_ = CopyBase();
    made_ = copier.Made();
    replaced_ = copier.Replaced();
    progress.SetPosition(0);
    if (label_) label_(QString());
    return flag;
}

// Branches as CopyWalk does, so the total matches what will be copied. A folder copied whole is
// measured on disk and its child nodes are not visited, or their bytes would count twice.
qint64 TQvComInterface::CheckedBytes(const TNode* first) const {
    qint64 total = 0;
    for (const TNode* node = first; node; node = NextSibling(node)) {
        const ExportNode& facts = files_.Of(node);
        if (CopiedWhole(node))
            total += facts.IsFile || facts.IsLink ? facts.Size
                                                  : FileCopier::SizeOf(facts.Path.trimmed());
        else if (node->HasChildren())
            total += CheckedBytes(node->Child(0));
    }
    return total;
}

int TQvComInterface::CopyWalk(TNode* first, FileCopier& copier, Notices& told) {
    for (TNode* node = first; node; node = NextSibling(node)) {
        if (CopiedWhole(node)) {
            person_.ProcessEvents();
            if (breakFlag_ != kGoOn) return breakFlag_;
            CopyNode(node, copier, told);
        } else if (node->HasChildren()) {
            // The result can be ignored: the flag is a member, and the test below sees a break
            // from any depth.
            CopyWalk(node->Child(0), copier, told);
        }
        if (breakFlag_ != kGoOn) return breakFlag_;
    }
    return breakFlag_;
}

bool TQvComInterface::CopiedWhole(const TNode* node) const {
    // A refused folder is neither copied nor sized, but what is chosen inside it is.
    return node->StateIndex() == kChecked && !files_.Of(node).NewPath.isEmpty();
}

// Tries one file or folder until it is copied, given up or broken off. Only Retry goes round the
// loop again.
void TQvComInterface::CopyNode(TNode* node, FileCopier& copier, Notices& told) {
    const ExportNode& facts = files_.Of(node);
    const QString source = facts.Path.trimmed();
    if (label_) label_(QStringLiteral("Copying files:") + source);
    for (;;) {
        // Taken anew for each try; a longer list after copying a file means the copier left it
        // out.
        const qsizetype keptBefore = copier.LeftOut().size();
        const Outcome<FileCopier::Result> copied =
            copier.Copy(source, facts.NewPath.trimmed(), facts.IsFile);
        // Broken is a result and not an error, so no question is asked.
        if (copied && *copied == FileCopier::Result::Broken) {
            breakFlag_ = kBroken;
            return;
        }
        if (copied) {
            // A file the person chose to keep is no copy of this one.
            if (!facts.IsFile || copier.LeftOut().size() == keptBefore) MarkPlaced(node);
            return;
        }
        const QString cause = copied.Why().Text();
        const Failure failure{QStringLiteral("Copying files:%1 error!").arg(source), cause};
        const QString notCopied = QStringLiteral("%1 (not copied: %2)").arg(source, cause);
        // Without questions a failure is noted and the walk goes on with the next node.
        if (!askOnFailure_) {
            told.push_back({failure.icon, failure.Text()});
            leftOut_ << notCopied;
            return;
        }
        const PersonInterface::Button answer =
            person_.Ask(failure.Text(), PersonInterface::Icon::None,
                        PersonInterface::Abort | PersonInterface::Retry | PersonInterface::Ignore,
                        PersonInterface::Retry);
        if (answer == PersonInterface::Retry) continue;
        if (answer == PersonInterface::Ignore)
            leftOut_ << notCopied;
        else
            breakFlag_ = kAborted;
        return;
    }
}

// A folder is copied with its contents, so links to files below it can be redirected too.
void TQvComInterface::MarkPlaced(const TNode* node) {
    placed_.insert(node);
    for (int row = 0; row < node->ChildCount(); ++row) MarkPlaced(node->Child(row));
}

void TQvComInterface::PointLinksAtCopies() {
    ForEachNode(files_.Tree(), [&](const TNode* node) {
        const ExportNode& facts = files_.Of(node);
        // A partly checked folder is not copied as a whole, but copying something inside may have
        // created it. Its links are redirected only if its destination exists.
        const bool partlyBuilt = node->StateIndex() == kPartlyChecked && SomethingAt(facts.NewPath);
        if (facts.NewPath.isEmpty() || !(placed_.contains(node) || partlyBuilt)) return;
        for (const LinkRef& ref : facts.Refs)
            preview_.SetLinkPath(previewNodes_.at(static_cast<size_t>(ref.NodeAbsoluteIndex)),
                                 ref.FileIndex, facts.NewPath);
    });
}

// Returns the paths that stay, with replaced files listed as such. Emptying both lists means a
// second call does not try to remove the same copies again.
QStringList TQvComInterface::RemoveCopies() {
    QStringList kept = FileCopier::RemoveMade(madeUnder_, made_);
    for (const QString& path : replaced_)
        kept << QStringLiteral("%1 (it took the place of a file that stood there)").arg(path);
    made_.clear();
    replaced_.clear();
    return kept;
}

// With nothing left out the headline stands alone; otherwise each entry follows on its own line.
QString TQvComInterface::ClosingText(const QString& headline) const {
    if (leftOut_.isEmpty()) return headline;
    return headline + QStringLiteral("\nLeft out:\n") + leftOut_.join(u'\n');
}

}  // namespace tavlo
