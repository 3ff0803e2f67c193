/*
 * Saves a package as a set of three staged files, the database, the outline and the operate info,
 * which one SaveCommit then puts in place together. WritePackage asks about links that would be
 * lost, runs Write and turns its outcome into notices. Write takes the package lock, finishes any
 * interrupted save, settles encrypted_ and newFiles_, and only then stages the files, because
 * their modes depend on both flags. A failure while staging drops the staged files and leaves the
 * package's live files as they were.
 */
#include "storage/SaveData.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "common/AtomicFile.h"
#include "common/FolderPath.h"
#include "common/PersonInterface.h"
#include "model/LinkPath.h"
#include "model/NodePaths.h"
#include "storage/Database.h"
#include "storage/DatabaseBuilder.h"
#include "storage/OperateInfo.h"
#include "storage/Outline.h"
#include "storage/PackageLock.h"
#include "storage/PackagePath.h"
#include "storage/PasswordText.h"
#include "storage/ProgramDatabases.h"

namespace tavlo {

namespace {

const QString kDataName = QStringLiteral("Data.mdb");
const QString kOutlineName = QStringLiteral("TData.fam");
const QString kOperateInfoName = QStringLiteral("operateinfo");

// The folder and those of its parents that do not exist, deepest first.
QStringList MissingFolders(const QString& folder) {
    // The walk stops at the first folder that exists or at the root, which is its own parent. With
    // only /a present, /a/b/c gives /a/b/c and then /a/b.
    QStringList missing;
    for (QFileInfo info(folder); !info.exists() && info.absolutePath() != info.absoluteFilePath();
         info.setFile(info.absolutePath()))
        missing << info.absoluteFilePath();
    return missing;
}

}  // namespace

// inPlace_ tells a save over the opened package from one into another folder, and
// HasDatabaseToStartFrom asks for different files in each case. A blank source folder, as for a
// package not opened from disk, never counts as in place.
TQvSaveData::TQvSaveData(TNodeTree& tree, const QString& targetFolder, const Source& source,
                         StorageOptions options)
    : tree_(tree),
      targetFolder_(RemoveTrailingSeparator(targetFolder)),
      dataFolder_(PackageDataFolder(targetFolder_)),
      openFolder_(RemoveTrailingSeparator(source.folder)),
      inPlace_(!openFolder_.trimmed().isEmpty() &&
               (targetFolder_.trimmed().compare(openFolder_.trimmed(), Qt::CaseInsensitive) == 0 ||
                SameFolder(targetFolder_, openFolder_))),
      password_(PrivateCopy(source.password)),
      histories_(source.histories),
      options_(std::move(options)) {}

TQvSaveData::~TQvSaveData() {
    WipePassword(password_);
}

QString TQvSaveData::FileName(const QString& name) const {
    const QString real = FindFileNoCase(dataFolder_, name);
    return real.isEmpty() ? name : QFileInfo(real).fileName();
}

// Names the live file, not the staged one. Valid only once Write has set encrypted_ and newFiles_.
FileMode TQvSaveData::ModeOf(const QString& name) const {
    return {JoinPath(dataFolder_, FileName(name)), encrypted_, newFiles_};
}

// Only checks that a file is there; nothing is opened or copied. In place, the database or its
// backup will do; elsewhere, the opened package's Data.mdb or else the template.
Done TQvSaveData::HasDatabaseToStartFrom() {
    if (inPlace_) {
        if (!FindFileNoCase(dataFolder_, kDataName).isEmpty() ||
            !FindFileNoCase(dataFolder_, u'~' + kDataName).isEmpty())
            return {};
        return Failure{QStringLiteral("Neither Data.mdb nor ~Data.mdb is in %1").arg(dataFolder_)};
    }
    const QString openData = PackageDataFolder(openFolder_);
    if (!FindFileNoCase(openData, kDataName).isEmpty() || !TemplateDatabase().isEmpty()) return {};
    return Failure{
        QStringLiteral("There is no template database to start %1 from").arg(dataFolder_)};
}

bool TQvSaveData::WritePackage() {
    // A refusal returns false without adding a notice, unlike a failed write.
    if (!AgreesToDropLinks()) return false;
    const Outcome<SaveCommit::Committed> written = Write();
    if (written) {
        // Saved all the same: reported as a failure, it would be done again.
        if (written->unfinished)
            notices_.push_back({PersonInterface::Icon::Warning,
                                UnfinishedCommitText(dataFolder_, written->unfinished->Text())});
        return true;
    }
    notices_.push_back({PersonInterface::Icon::Warning,
                        QStringLiteral("Data Save Erro!\n") + written.Why().Text()});
    return false;
}

bool TQvSaveData::AgreesToDropLinks() const {
    if (unmatchedLinks_ <= 0) return true;
    const QString question =
        QStringLiteral(
            "%1 links of this package belong to no node of its outline; saving drops them.\n"
            "The files the save replaces are kept in %2 as Data.mdb.unmatched-... and "
            "TData.fam.unmatched-....\nSave anyway?")
            .arg(unmatchedLinks_)
            .arg(dataFolder_);
    // With no callback set the answer is no, so links are not dropped unasked.
    return agreeToDrop_ && agreeToDrop_(question);
}

Outcome<SaveCommit::Committed> TQvSaveData::Write() {
    // Checked before any folder is made, so a refusal here leaves nothing behind on the disk.
    if (Done ready = HasDatabaseToStartFrom(); !ready) return ready.Why();
    // Listed before mkpath, since afterwards none of them would be missing.
    const QStringList madeFolders = MissingFolders(dataFolder_);
    if (!QDir().mkpath(dataFolder_))
        return Failure{QStringLiteral("Cannot create the folder %1").arg(dataFolder_)};
    // Held until Write returns, and so through recovery, staging and commit, which SaveCommit
    // allows only to the lock's holder.
    const PackageLock lock(dataFolder_);
    if (!lock.IsLocked()) return Failure{lock.RefusalText(dataFolder_)};
    // A save interrupted earlier is finished first, so its files cannot mix with ours.
    if (Done recovered = SaveCommit::Recover(dataFolder_, options_.faults); !recovered)
        return recovered.Why();
    // A log left beside Data.mdb would be read over the new file.
    if (Done folded = FoldInWriteAheadLog(JoinPath(dataFolder_, FileName(kDataName))); !folded)
        return folded.Why();
    encrypted_ = !password_.isEmpty();
    SaveCommit commit(dataFolder_, options_.faults);
    const QList<SaveCommit::Entry> entries = Entries();
    // True only when none of the three files exists. A folder holding just operateinfo already
    // takes the ordinary commit, because CommitNew neither replaces nor keeps anything.
    newFiles_ = std::all_of(entries.begin(), entries.end(), [&](const SaveCommit::Entry& e) {
        return FindFileNoCase(dataFolder_, e.name).isEmpty();
    });
    // Each step runs only if the one before it succeeded. Abandon is needed just for failures
    // here; a commit that fails drops the staged files itself.
    Done staged = SaveLinks(commit);
    if (staged) staged = SaveOutline(commit);
    if (staged) staged = SaveOperateInfo(commit);
    if (staged) return Commit(commit, entries, madeFolders);
    commit.Abandon(entries);
    return staged.Why();
}

Outcome<SaveCommit::Committed> TQvSaveData::Commit(SaveCommit& commit,
                                                   const QList<SaveCommit::Entry>& entries,
                                                   const QStringList& madeFolders) {
    if (!newFiles_) return commit.Commit(entries);
    Outcome<SaveCommit::Committed> committed = commit.CommitNew(entries);
    if (!committed || committed->unfinished) return committed;
    // The new folders' own entries, so that the package is found after a crash too.
    for (const QString& folder : madeFolders)
        if (Done synced = SyncFolder(QFileInfo(folder).absolutePath(), options_.faults); !synced)
            return SaveCommit::Committed{synced.Why()};
    return committed;
}

QList<SaveCommit::Entry> TQvSaveData::Entries() const {
    // Taken once, so the database and the outline set aside by the same save carry the same time
    // in their names.
    const QString when = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The file a save replaces is kept as the backup that loading falls back to, and set
    // aside too under a name that says why when it may hold what this save cannot. Good
    // backups that a damaged file would replace stay as they are.
    const auto kept = [&](const QString& name) -> SaveCommit::Entry {
        const QString file = FileName(name);
        if (FindFileNoCase(dataFolder_, name).isEmpty()) return {file, {}, {}};
        // This comes before the unmatched case, so with both true the file is set aside as damaged
        // and the "~" backup is left alone.
        if (keepBackups_) return {file, {}, file + QStringLiteral(".damaged-") + when};
        if (unmatchedLinks_ > 0)
            return {file, FileName(u'~' + name), file + QStringLiteral(".unmatched-") + when};
        return {file, FileName(u'~' + name), {}};
    };
    // The operate info is replaced without a backup of any kind.
    return {kept(kDataName), kept(kOutlineName), {FileName(kOperateInfoName), {}, {}}};
}

Done TQvSaveData::SaveLinks(SaveCommit& commit) {
    SilentPerson nobody;
    PersonInterface& watcher = progress_ ? *progress_ : nobody;
    watcher.SetProgress(0);
    TQvDatabaseBuilder builder(options_);
    const auto failed = [&]() -> Done { return Failure{builder.ErrorText()}; };
    if (!builder.Begin(commit.StagedPath(FileName(kDataName)), password_, ModeOf(kDataName)))
        return failed();
    const int count = tree_.Count();
    int shown = 0;
    const QByteArray prefix = AddPrefix(kHyperlinkPrefix, QString()).toUtf8();
    QByteArray followed;
    for (int i = 0; i < count; ++i) {
        // Whole percent, reported only when it changes: node 5 of 250 gives 500 / 250 = 2. The
        // product is taken in 64 bits because i * 100 would overflow an int from i = 21474837 on.
        const int position = static_cast<int>(qint64(i) * 100 / count);
        if (position != shown) watcher.SetProgress(shown = position);
        TNode* node = tree_.NodeAt(i);
        for (int j = 0; j < node->LinkCount(); ++j) {
            LinkFields record = node->LinkAt(j);
            // A link to a node follows that node's current path.
            const TNode* linked = record.linked ? record.linked->Get() : nullptr;
            // A link whose node is gone or belongs to another tree keeps the path it has.
            if (record.kind == LinkKind::Hyperlink && linked && linked->Tree() == &tree_) {
                followed = prefix;
                AppendNodePath(linked, followed);
                // Compared as UTF-8 against the stored path, so a QString is built only for links
                // whose node has moved or been renamed.
                if (!QAnyStringView::equal(record.path, QUtf8StringView(followed))) {
                    // This changes the tree in memory as well as the saved row, and the new path
                    // stays there even if the save fails later. The record is read again so that
                    // the builder gets the new path.
                    tree_.SetLinkPath(node, j, QString::fromUtf8(followed));
                    record = node->LinkAt(j);
                }
            }
            // The row is keyed by the node's position in the tree and the link's position within
            // that node, both counted from 0.
            if (!builder.Add(i, j, record.kind, record.path, record.description)) return failed();
        }
    }
    // The result is held back so that the progress returns to 0 whether or not Finish succeeded.
    const bool finished = builder.Finish();
    watcher.SetProgress(0);
    if (!finished) return failed();
    return {};
}

Done TQvSaveData::SaveOutline(SaveCommit& commit) {
    return WriteOutlineFile(tree_, commit.StagedPath(FileName(kOutlineName)), ModeOf(kOutlineName),
                            options_.faults);
}

Done TQvSaveData::SaveOperateInfo(SaveCommit& commit) {
    // Entries lists this file for every save, so it is staged even without histories, from a
    // default-made object.
    return WriteFileAtomically(commit.StagedPath(FileName(kOperateInfoName)),
                               histories_
                                   ? histories_->HistoriesBytes(targetFolder_, true, encrypted_)
                                   : TQvsaveOperateInfo().HistoriesBytes(targetFolder_, false),
                               ModeOf(kOperateInfoName), options_.faults);
}

}  // namespace tavlo
