#include "exchange/ComInterface.h"

#include <sys/stat.h>

#include <QFile>
#include <algorithm>

#include "common/FolderPath.h"
#include "common/PersonInterface.h"
#include "common/TQvProgressBar.h"
#include "exchange/FileCopy.h"
#include "model/TreeUtilities.h"

namespace tavlo {

namespace {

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

bool TQvComInterface::Next() {
    bool done = false;
    switch (step_) {
        case 0:
            done = FirstStep();
            break;
        case 1:
            done = BuildPreview(NothingTakenText());
            break;
        case 2:
            PrepareFiles();
            done = true;
            break;
        default:
            return Run() == kGoOn;  // the run keeps the last step
    }
    if (done) StepUp();
    return done;
}

void TQvComInterface::Back() {
    if (step_ == 3) files_.Clear();
    if (step_ == 2) ClearPreview();
    StepDown();
}

void TQvComInterface::ClearPreview() {
    files_.Clear();
    previewNodes_.clear();
    preview_.Clear();
}

bool TQvComInterface::BuildPreview(const QString& notTaken) {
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
    if (!preview_.IsEmpty()) return true;
    person_.Tell(notTaken, PersonInterface::Icon::Error);
    return false;
}

void TQvComInterface::PrepareFiles() {
    TQvProgressBar progress(person_);
    skipped_.clear();
    BuildFileTree(FillScratchFileInfo(preview_, progress, &skipped_), files_, progress);
    UncheckDriveRoots(files_);
    previewNodes_.clear();
    for (int i = 0; i < preview_.Count(); ++i) previewNodes_.push_back(preview_.NodeAt(i));
}

int TQvComInterface::CopyFiles(
    const std::function<QString(const TNode*, QString* why)>& destinationOf) {
    leftOut_ = skipped_;
    AssignDestinations(destinationOf);
    const int flag = CopyCheckedFiles();
    if (flag == kAborted)
        person_.Tell(Outcome(QStringLiteral("error, operation is cancelled! ")),
                     PersonInterface::Icon::Error);
    if (flag == kGoOn) PointLinksAtCopies();
    return flag;
}

void TQvComInterface::AssignDestinations(
    const std::function<QString(const TNode*, QString* why)>& destinationOf) {
    const QString realBase = CanonicalFolder(CopyBase());
    ForEachNode(files_.Tree(), [&](const TNode* node) {
        ExportNode& facts = files_.Of(node);
        facts.NewPath.clear();
        if (!IsTaken(node)) return;
        QString why = Refusal(facts, realBase);
        if (why.isEmpty()) facts.NewPath = destinationOf(node, &why);
        if (facts.NewPath.isEmpty())
            leftOut_ << QStringLiteral("%1 (refused: %2)").arg(facts.Path, why);
    });
}

QString TQvComInterface::Refusal(const ExportNode& facts, const QString& realBase) const {
    if (!facts.BehindLink.isEmpty())
        return QStringLiteral("it lies behind the symbolic link %1, which is not followed")
            .arg(facts.BehindLink);
    if (facts.IsFile || facts.IsLink) return {};
    // Such a folder would be copied into itself, and the root would be walked whole.
    const QString folder = CanonicalFolder(facts.Path.trimmed());
    if (folder == u"/") return QStringLiteral("it is the root of the file system");
    if (realBase == folder || realBase.startsWith(folder + u'/'))
        return QStringLiteral("it holds %1, where the copies go").arg(CopyBase());
    return {};
}

int TQvComInterface::CopyCheckedFiles() {
    breakFlag_ = kGoOn;
    placed_.clear();
    const qint64 total = CheckedBytes(files_.Tree().FirstRoot());
    TQvProgressBar progress(person_);
    FileCopier copier(
        CopyBase(), person_,
        [this] {
            person_.ProcessEvents();
            return breakFlag_ != kGoOn;
        },
        // A file may have grown since its size was taken.
        [&](qint64 done) { progress.SetPosition(std::min(done, total), total); });
    const int flag = CopyWalk(files_.Tree().FirstRoot(), copier);
    leftOut_ << copier.LeftOut();
    madeUnder_ = CopyBase();
    made_ = copier.Made();
    replaced_ = copier.Replaced();
    progress.SetPosition(0);
    if (label_) label_(QString());
    return flag;
}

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

int TQvComInterface::CopyWalk(TNode* first, FileCopier& copier) {
    for (TNode* node = first; node; node = NextSibling(node)) {
        if (CopiedWhole(node)) {
            person_.ProcessEvents();
            if (breakFlag_ != kGoOn) return breakFlag_;
            CopyNode(node, copier);
        } else if (node->HasChildren()) {
            CopyWalk(node->Child(0), copier);
        }
        if (breakFlag_ != kGoOn) return breakFlag_;
    }
    return breakFlag_;
}

bool TQvComInterface::CopiedWhole(const TNode* node) const {
    // A refused folder is neither copied nor sized, but what is chosen inside it is.
    return node->StateIndex() == kChecked && !files_.Of(node).NewPath.isEmpty();
}

void TQvComInterface::CopyNode(TNode* node, FileCopier& copier) {
    const ExportNode& facts = files_.Of(node);
    const QString source = facts.Path.trimmed();
    if (label_) label_(QStringLiteral("Copying files:") + source);
    for (;;) {
        const qsizetype keptBefore = copier.LeftOut().size();
        switch (copier.Copy(source, facts.NewPath.trimmed(), facts.IsFile)) {
            case FileCopier::Result::Copied:
                // A file the person chose to keep is no copy of this one.
                if (!facts.IsFile || copier.LeftOut().size() == keptBefore) MarkPlaced(node);
                return;
            case FileCopier::Result::Broken:
                breakFlag_ = kBroken;
                return;
            case FileCopier::Result::Failed:
                break;
        }
        const QString failure = QStringLiteral("%1 (not copied: %2)").arg(source, copier.Error());
        if (!askOnFailure_) {
            person_.Tell(QStringLiteral("Copying files:%1 error!\n%2").arg(source, copier.Error()),
                         PersonInterface::Icon::Error);
            leftOut_ << failure;
            return;
        }
        const PersonInterface::Button answer =
            person_.Ask(QStringLiteral("Copying files:%1 error!\n%2").arg(source, copier.Error()),
                        PersonInterface::Icon::None,
                        PersonInterface::Abort | PersonInterface::Retry | PersonInterface::Ignore,
                        PersonInterface::Retry);
        if (answer == PersonInterface::Retry) continue;
        if (answer == PersonInterface::Ignore)
            leftOut_ << failure;
        else
            breakFlag_ = kAborted;
        return;
    }
}

void TQvComInterface::MarkPlaced(const TNode* node) {
    placed_.insert(node);
    for (int row = 0; row < node->ChildCount(); ++row) MarkPlaced(node->Child(row));
}

void TQvComInterface::PointLinksAtCopies() {
    ForEachNode(files_.Tree(), [&](const TNode* node) {
        const ExportNode& facts = files_.Of(node);
        const bool partlyBuilt = node->StateIndex() == kPartlyChecked && SomethingAt(facts.NewPath);
        if (facts.NewPath.isEmpty() || !(placed_.contains(node) || partlyBuilt)) return;
        for (const LinkRef& ref : facts.Refs)
            preview_.SetLinkPath(previewNodes_.at(static_cast<size_t>(ref.NodeAbsoluteIndex)),
                                 ref.FileIndex, facts.NewPath);
    });
}

void TQvComInterface::Tell(const Notices& notices) {
    for (const Notice& notice : notices) person_.Tell(notice.text, notice.icon);
}

void TQvComInterface::TellOutcome(const QString& text, PersonInterface::Icon icon) {
    if (holdOutcome_)
        heldOutcome_ = {text, icon};
    else
        person_.Tell(text, icon);
}

QStringList TQvComInterface::RemoveCopies() {
    QStringList kept = FileCopier::RemoveMade(madeUnder_, made_);
    for (const QString& path : replaced_)
        kept << QStringLiteral("%1 (it took the place of a file that stood there)").arg(path);
    made_.clear();
    replaced_.clear();
    return kept;
}

QString TQvComInterface::Outcome(const QString& headline) const {
    if (leftOut_.isEmpty()) return headline;
    return headline + QStringLiteral("\nLeft out:\n") + leftOut_.join(u'\n');
}

}  // namespace tavlo
