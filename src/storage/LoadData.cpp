#include "storage/LoadData.h"

#include <QFile>
#include <QFileInfo>

#include "common/PersonInterface.h"
#include "model/LinkPath.h"
#include "model/NodePaths.h"
#include "model/SpecialNodes.h"
#include "storage/Database.h"
#include "storage/LinkRowsJob.h"
#include "storage/OperateInfo.h"
#include "storage/Outline.h"
#include "storage/PackagePath.h"
#include "storage/PasswordText.h"
#include "storage/SaveCommit.h"

namespace tavlo {

namespace {

const QString kLoadQuestion = QStringLiteral("Loading Data error! If resume backup data?");

// Remembers the node each "Hyperlink" record of a batch names, for the nodes of the
// outline. The paths are looked up all at once, which lets their cache misses overlap.
void ResolveNodeLinks(LinkRowsJob::Lists& batch, int nodeCount, NodePathFinder& finder) {
    std::vector<NodeRef*> places;
    std::vector<QString> paths;
    for (auto& [index, links] : batch) {
        if (index >= nodeCount) break;
        for (int j = 0; j < links.Count(); ++j) {
            if (NodeRef* linked = links.Linked(j)) {
                places.push_back(linked);
                paths.push_back(StripPrefix(kHyperlinkPrefix, links.Path(j).toString()));
            }
        }
    }
    const std::vector<QStringView> views(paths.begin(), paths.end());
    std::vector<TNode*> targets(paths.size());
    finder.FindAll(views, targets);
    for (size_t i = 0; i < places.size(); ++i) *places[i] = NodeRef(targets[i]);
}

// Suspends the tree's per-node notifications for a scope: views see one reset.
class SuspendedRepaint {
  public:
    explicit SuspendedRepaint(TNodeTree& tree) : tree_(tree) { tree_.BeginReset(); }
    ~SuspendedRepaint() { tree_.EndReset(); }

  private:
    TNodeTree& tree_;
};

}  // namespace

QString RebaseLinkPath(const QString& path, const QString& newFolder, const QString& savedFolder,
                       bool enabled) {
    if (!enabled || savedFolder.isEmpty()) return path;
    const QString trimmed = path.trimmed();
    const bool packageLink = trimmed.startsWith(kDataPackagePrefix, Qt::CaseInsensitive) &&
                             !trimmed.startsWith(kHyperlinkPrefix, Qt::CaseInsensitive);
    QString result = packageLink ? StripPrefix(kDataPackagePrefix, path) : path;
    if (result.toUpper().startsWith(savedFolder.toUpper()))
        result = newFolder + result.mid(savedFolder.size());
    return packageLink ? AddPrefix(kDataPackagePrefix, result) : result;
}

TQvLoadData::TQvLoadData(TNodeTree& tree, const QString& packageFolder, const QString& password,
                         Options options)
    : tree_(tree),
      packageFolder_(packageFolder),
      dataFolder_(PackageDataFolder(packageFolder)),
      password_(PrivateCopy(password)),
      options_(std::move(options)) {
    // A save that cannot be finished now is read as its commit left it (DataFile).
    if (options_.recoverInterruptedSave)
        (void)SaveCommit::Recover(dataFolder_, options_.storage.faults);
    const QString info = DataFile(QStringLiteral("operateinfo"));
    if (options_.recoverInterruptedSave) {
        savedFolder_ = ReadSavedFolder(info);
    } else {
        QFile file(info);  // read-only: an unreadable file is left alone
        if (file.open(QIODevice::ReadOnly)) savedFolder_ = SavedFolderFromBytes(file.readAll());
    }
}

TQvLoadData::~TQvLoadData() {
    WipePassword(password_);
}

QString TQvLoadData::DataFile(const QString& name) const {
    const QString real = FindFileNoCase(dataFolder_, name);
    return SaveCommit::EffectivePath(dataFolder_,
                                     real.isEmpty() ? name : QFileInfo(real).fileName());
}

bool TQvLoadData::ReadOutlineOf(const QString& name) {
    const Done read = ReadOutlineFile(DataFile(name), tree_);
    if (!read) failure_ = read.Why().Text();
    return read.Ok();
}

std::unique_ptr<LinkRowsJob> TQvLoadData::StartReadingLinks(const QString& databaseName) {
    LinkRowsJob::Rebase rebase{
        packageFolder_, savedFolder_,
        !savedFolder_.isEmpty() && savedFolder_.compare(packageFolder_, Qt::CaseInsensitive) != 0};
    // The password goes to the connection directly: the file read may be a save's
    // staged copy, whose name does not tell that it is the package's database. A load
    // that must not write the package leaves an interrupted write's journal alone.
    return std::make_unique<LinkRowsJob>(
        DataFile(databaseName), password_, std::move(rebase),
        options_.recoverInterruptedSave ? Access::ReadWrite : Access::ReadOnly, options_.storage);
}

TQvLoadData::Outcome TQvLoadData::LoadPackage() {
    progress_ = 0;
    bool outlineRead;
    {
        SuspendedRepaint suspended(tree_);
        progress_ = 2;
        Watcher().SetProgress(progress_);
        std::unique_ptr<LinkRowsJob> links = StartReadingLinks(QStringLiteral("Data.mdb"));
        outlineRead = ReadOutlineOf(QStringLiteral("TData.fam"));
        if (outlineRead) {
            progress_ = 10;
            Watcher().SetProgress(progress_);
            if (AttachLinks(*links)) return Outcome::Loaded;
        }
    }
    const QString cause = failure_;
    if (!outlineRead && !AgreesToResume(cause)) return Outcome::Failed;
    bool loaded = LoadBackup();
    // The backup outline itself was unreadable: one more try when the caller agrees.
    if (!loaded && outlineRead && backupOutlineFailed_ && AgreesToResume(failure_))
        loaded = LoadBackup();
    if (!loaded) return Outcome::Failed;
    // Nobody must take the backups for the package itself: what they lack may be in the
    // files that could not be read. The question before loading them said so already.
    if (outlineRead)
        Tell(PersonInterface::Icon::Information,
             QStringLiteral("The backups ~TData.fam and ~Data.mdb were loaded, because the "
                            "package's own files could not be read:\n") +
                 cause);
    return Outcome::LoadedFromBackup;
}

bool TQvLoadData::AgreesToResume(const QString& cause) const {
    return options_.resumeBackup && options_.resumeBackup(kLoadQuestion + u'\n' + cause);
}

bool TQvLoadData::LoadBackup() {
    backupOutlineFailed_ = false;
    if (FindFileNoCase(dataFolder_, QStringLiteral("~TData.fam")).isEmpty()) {
        // The backup was sought because a file of the package could not be read: why is
        // the one thing the person can act on.
        QString text =
            QStringLiteral("File No Finded!\nThere is no backup ~TData.fam in %1").arg(dataFolder_);
        if (!failure_.isEmpty())
            text += QStringLiteral(
                        " to load instead of the package's files, which could not be "
                        "read:\n") +
                    failure_;
        Tell(PersonInterface::Icon::Error, text);
        return false;
    }
    SuspendedRepaint suspended(tree_);
    std::unique_ptr<LinkRowsJob> links = StartReadingLinks(QStringLiteral("~Data.mdb"));
    if (!ReadOutlineOf(QStringLiteral("~TData.fam"))) {
        backupOutlineFailed_ = true;
        return false;
    }
    if (AttachLinks(*links)) return true;
    Tell(PersonInterface::Icon::Error, failure_.isEmpty()
                                           ? QStringLiteral("Loading Data Error!")
                                           : QStringLiteral("Loading Data Error!\n") + failure_);
    return false;
}

PersonInterface& TQvLoadData::Watcher() {
    static SilentPerson nobody;
    return options_.person ? *options_.person : nobody;
}

void TQvLoadData::Advance(int index) {
    if (index != nextPoint_) return;
    Watcher().ProcessEvents();
    ++progress_;
    if (progress_ <= 100) Watcher().SetProgress(progress_);
    nextPoint_ += step_;
}

bool TQvLoadData::AttachLinks(LinkRowsJob& job) {
    ForgetAttachedLinks();
    SuspendedRepaint suspended(tree_);
    const int count = tree_.Count();
    step_ = progress_ < 100 ? count / (100 - progress_) : -1;
    nextPoint_ = step_;
    NodePathFinder finder(options_.linkTargets ? *options_.linkTargets : tree_);
    // The nodes get their links batch by batch while the rest of the rows is still being
    // read, and the window stays responsive meanwhile.
    int next = 0;  // the first node not given its links yet
    LinkRowsJob::Lists batch;
    for (;;) {
        batch.clear();
        const LinkRowsJob::Progress progress = job.Collect(batch, std::chrono::milliseconds(50));
        if (progress.restarted) {
            // The rows were out of order: every node is given its links again.
            next = 0;
            ForgetAttachedLinks();
        }
        ResolveNodeLinks(batch, count, finder);
        for (auto& [index, links] : batch) {
            // Rows keyed beyond the outline belong to no node.
            if (index >= count) {
                unmatchedLinks_ += links.Count();
                continue;
            }
            while (next < index) AttachNode(next++, PackedLinks());
            AttachNode(next++, std::move(links));
        }
        if (progress.done) break;
        Watcher().ProcessEvents();
    }
    const LinkRowsJob::Status status = job.FinalStatus();
    if (status != LinkRowsJob::Status::Read) {
        failure_ = job.ErrorText();
        if (status == LinkRowsJob::Status::ConnectionFailed)
            Tell(PersonInterface::Icon::Error, ConnectionMessage(failure_));
        return false;
    }
    while (next < count) AttachNode(next++, PackedLinks());
    if (unmatchedLinks_ > 0)
        Tell(PersonInterface::Icon::Warning,
             QStringLiteral("%1 links of the package belong to no node of its outline "
                            "(%2 nodes); they are not shown.")
                 .arg(unmatchedLinks_)
                 .arg(count));
    if (options_.createSpecialNodes) CreateMissingSpecialNodes();
    progress_ = 0;
    Watcher().SetProgress(0);
    return true;
}

void TQvLoadData::ForgetAttachedLinks() {
    recycleBin_ = bookmark_ = nullptr;
    linkCount_ = 0;
    unmatchedLinks_ = 0;
}

void TQvLoadData::AttachNode(int index, PackedLinks links) {
    TNode* node = tree_.NodeAt(index);
    Advance(index);
    if (links) {
        linkCount_ += links.Count();
        tree_.SetPackedLinks(node, std::move(links));
        ApplyRole(node);
    } else {
        tree_.DropLinks(node);
    }
    if (options_.stateIndex > 0) node->SetStateIndex(options_.stateIndex);
}

void TQvLoadData::ApplyRole(TNode* node) {
    const LinkFields first = node->LinkAt(0);
    const auto takeOver = [&](TNode*& found) {
        if (found) {
            // The last special node in pre-order wins; an earlier one becomes ordinary.
            LinkRecord demoted = *found->FirstLink();
            demoted.FileDepositary = LinkKind::LocalOrLan;
            tree_.ReplaceLink(found, 0, std::move(demoted));
        }
        found = node;
    };
    if (first.kind == LinkKind::RecycleStation)
        takeOver(recycleBin_);
    else if (first.kind == LinkKind::BookMark)
        takeOver(bookmark_);
}

void TQvLoadData::CreateMissingSpecialNodes() {
    TNode* const foundBookmark = bookmark_;
    TNode* const foundBin = recycleBin_;
    tavlo::CreateMissingSpecialNodes(tree_, bookmark_, recycleBin_);
    linkCount_ += (bookmark_ != foundBookmark) + (recycleBin_ != foundBin);  // one record each
    if (options_.stateIndex <= 0) return;
    if (bookmark_ != foundBookmark) bookmark_->SetStateIndex(options_.stateIndex);
    if (recycleBin_ != foundBin) recycleBin_->SetStateIndex(options_.stateIndex);
}

void TQvLoadData::RemoveSpecialNodes() {
    if (recycleBin_) tree_.Remove(recycleBin_);
    if (bookmark_) tree_.Remove(bookmark_);
    recycleBin_ = bookmark_ = nullptr;
}

}  // namespace tavlo
