#include "storage/SaveData.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "common/AtomicFile.h"
#include "common/FailureText.h"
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
    QStringList missing;
    for (QFileInfo info(folder); !info.exists() && info.absolutePath() != info.absoluteFilePath();
         info.setFile(info.absolutePath()))
        missing << info.absoluteFilePath();
    return missing;
}

}  // namespace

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

FileMode TQvSaveData::ModeOf(const QString& name) const {
    return {JoinPath(dataFolder_, FileName(name)), encrypted_, newFiles_};
}

bool TQvSaveData::HasDatabaseToStartFrom() {
    if (inPlace_) {
        if (!FindFileNoCase(dataFolder_, kDataName).isEmpty() ||
            !FindFileNoCase(dataFolder_, u'~' + kDataName).isEmpty())
            return true;
        error_ = QStringLiteral("Neither Data.mdb nor ~Data.mdb is in %1").arg(dataFolder_);
        return false;
    }
    const QString openData = PackageDataFolder(openFolder_);
    if (!FindFileNoCase(openData, kDataName).isEmpty() || !TemplateDatabase().isEmpty())
        return true;
    error_ = QStringLiteral("There is no template database to start %1 from").arg(dataFolder_);
    return false;
}

bool TQvSaveData::WritePackage() {
    if (!AgreesToDropLinks()) return false;
    error_.clear();
    switch (Write()) {
        case SaveCommit::Outcome::Done:
            return true;
        case SaveCommit::Outcome::Unfinished:
            // Saved all the same: reported as a failure, it would be done again.
            notices_.push_back(
                {PersonInterface::Icon::Warning, UnfinishedCommitText(dataFolder_, error_)});
            return true;
        case SaveCommit::Outcome::Abandoned:
            break;
    }
    notices_.push_back(
        {PersonInterface::Icon::Warning, QStringLiteral("Data Save Erro!\n") + error_});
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
    return agreeToDrop_ && agreeToDrop_(question);
}

SaveCommit::Outcome TQvSaveData::Write() {
    constexpr SaveCommit::Outcome failed = SaveCommit::Outcome::Abandoned;
    if (!HasDatabaseToStartFrom()) return failed;
    const QStringList madeFolders = MissingFolders(dataFolder_);
    if (!QDir().mkpath(dataFolder_)) {
        error_ = QStringLiteral("Cannot create the folder %1").arg(dataFolder_);
        return failed;
    }
    const PackageLock lock(dataFolder_);
    if (!lock.IsLocked()) {
        error_ = lock.RefusalText(dataFolder_);
        return failed;
    }
    // A save interrupted earlier is finished first, so its files cannot mix with ours.
    if (!Succeeded(SaveCommit::Recover(dataFolder_, options_.faults), &error_)) return failed;
    // A log left beside Data.mdb would be read over the new file.
    if (!Succeeded(FoldInWriteAheadLog(JoinPath(dataFolder_, FileName(kDataName))), &error_))
        return failed;
    encrypted_ = !password_.isEmpty();
    SaveCommit commit(dataFolder_, options_.faults);
    const QList<SaveCommit::Entry> entries = Entries();
    newFiles_ = std::all_of(entries.begin(), entries.end(), [&](const SaveCommit::Entry& e) {
        return FindFileNoCase(dataFolder_, e.name).isEmpty();
    });
    if (SaveLinks(commit) && SaveOutline(commit) && SaveOperateInfo(commit))
        return Commit(commit, entries, madeFolders);
    commit.Abandon(entries);
    return failed;
}

SaveCommit::Outcome TQvSaveData::Commit(SaveCommit& commit, const QList<SaveCommit::Entry>& entries,
                                        const QStringList& madeFolders) {
    if (!newFiles_) return commit.Commit(entries, &error_);
    const SaveCommit::Outcome outcome = commit.CommitNew(entries, &error_);
    if (outcome != SaveCommit::Outcome::Done) return outcome;
    // The new folders' own entries, so that the package is found after a crash too.
    for (const QString& folder : madeFolders)
        if (!Succeeded(SyncFolder(QFileInfo(folder).absolutePath(), options_.faults), &error_))
            return SaveCommit::Outcome::Unfinished;
    return outcome;
}

QList<SaveCommit::Entry> TQvSaveData::Entries() const {
    const QString when = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The file a save replaces is kept as the backup that loading falls back to, and set
    // aside too under a name that says why when it may hold what this save cannot. Good
    // backups that a damaged file would replace stay as they are.
    const auto kept = [&](const QString& name) -> SaveCommit::Entry {
        const QString file = FileName(name);
        if (FindFileNoCase(dataFolder_, name).isEmpty()) return {file, {}, {}};
        if (keepBackups_) return {file, {}, file + QStringLiteral(".damaged-") + when};
        if (unmatchedLinks_ > 0)
            return {file, FileName(u'~' + name), file + QStringLiteral(".unmatched-") + when};
        return {file, FileName(u'~' + name), {}};
    };
    return {kept(kDataName), kept(kOutlineName), {FileName(kOperateInfoName), {}, {}}};
}

bool TQvSaveData::SaveLinks(SaveCommit& commit) {
    SilentPerson nobody;
    PersonInterface& watcher = progress_ ? *progress_ : nobody;
    watcher.SetProgress(0);
    TQvDatabaseBuilder builder(options_);
    const auto failed = [&] {
        error_ = builder.ErrorText();
        return false;
    };
    if (!builder.Begin(commit.StagedPath(FileName(kDataName)), password_, ModeOf(kDataName)))
        return failed();
    const int count = tree_.Count();
    int shown = 0;
    const QByteArray prefix = AddPrefix(kHyperlinkPrefix, QString()).toUtf8();
    QByteArray followed;
    for (int i = 0; i < count; ++i) {
        const int position = static_cast<int>(qint64(i) * 100 / count);
        if (position != shown) watcher.SetProgress(shown = position);
        TNode* node = tree_.NodeAt(i);
        for (int j = 0; j < node->LinkCount(); ++j) {
            LinkFields record = node->LinkAt(j);
            // A link to a node follows that node's current path.
            const TNode* linked = record.linked ? record.linked->Get() : nullptr;
            if (record.kind == LinkKind::Hyperlink && linked && linked->Tree() == &tree_) {
                followed = prefix;
                AppendNodePath(linked, followed);
                if (!QAnyStringView::equal(record.path, QUtf8StringView(followed))) {
                    tree_.SetLinkPath(node, j, QString::fromUtf8(followed));
                    record = node->LinkAt(j);
                }
            }
            if (!builder.Add(i, j, record.kind, record.path, record.description)) return failed();
        }
    }
    const bool finished = builder.Finish();
    watcher.SetProgress(0);
    return finished || failed();
}

bool TQvSaveData::SaveOutline(SaveCommit& commit) {
    return Succeeded(WriteOutlineFile(tree_, commit.StagedPath(FileName(kOutlineName)),
                                      ModeOf(kOutlineName), options_.faults),
                     &error_);
}

bool TQvSaveData::SaveOperateInfo(SaveCommit& commit) {
    return Succeeded(
        WriteFileAtomically(commit.StagedPath(FileName(kOperateInfoName)),
                            histories_ ? histories_->HistoriesBytes(targetFolder_, true, encrypted_)
                                       : TQvsaveOperateInfo().HistoriesBytes(targetFolder_, false),
                            ModeOf(kOperateInfoName), options_.faults),
        &error_);
}

}  // namespace tavlo
