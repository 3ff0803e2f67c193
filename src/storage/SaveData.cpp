#include "storage/SaveData.h"

#include <QDir>
#include <QFileInfo>

#include "common/AtomicFile.h"
#include "common/PersonInterface.h"
#include "model/LinkPath.h"
#include "model/TreeUtilities.h"
#include "packages/CurrentPackage.h"
#include "packages/OperateInfo.h"
#include "storage/DatabaseBuilder.h"
#include "storage/DatabasePassword.h"
#include "storage/Outline.h"
#include "storage/PackagePath.h"
#include "storage/ProgramDatabases.h"

namespace tavlo {

TQvSaveData::TQvSaveData(TNodeTree& tree, const QString& targetFolder)
    : tree_(tree),
      targetFolder_(RemoveTrailingSeparator(targetFolder)),
      dataFolder_(PackageDataFolder(targetFolder_)) {}

QString TQvSaveData::FileName(const QString& name) const {
    const QString real = FindFileNoCase(dataFolder_, name);
    return real.isEmpty() ? name : QFileInfo(real).fileName();
}

bool TQvSaveData::HasDatabaseToStartFrom(bool inPlace) const {
    if (inPlace)
        return !FindFileNoCase(dataFolder_, QStringLiteral("Data.mdb")).isEmpty() ||
               !FindFileNoCase(dataFolder_, QStringLiteral("~Data.mdb")).isEmpty();
    const QString openData = PackageDataFolder(CurrentPackagePath());
    return !FindFileNoCase(openData, QStringLiteral("Data.mdb")).isEmpty() ||
           !TemplateDatabase().isEmpty();
}

bool TQvSaveData::WritePackage() {
    const bool inPlace =
        targetFolder_.trimmed().compare(CurrentPackagePath().trimmed(), Qt::CaseInsensitive) == 0;
    SaveCommit commit(dataFolder_);
    const QList<SaveCommit::Entry> entries{
        {FileName(QStringLiteral("Data.mdb")), inPlace && !keepBackups_},
        {FileName(QStringLiteral("TData.fam")), !keepBackups_},
        {FileName(QStringLiteral("operateinfo")), false}};

    bool ok = HasDatabaseToStartFrom(inPlace) && QDir().mkpath(dataFolder_);
    // A save interrupted earlier is finished first, so its files cannot mix with ours.
    if (ok) SaveCommit::Recover(dataFolder_);
    ok = ok && SaveLinks(commit) && SaveOutline(commit) && SaveOperateInfo(commit);
    if (ok) {
        ok = commit.Commit(entries, &error_);
    } else {
        commit.Abandon(entries);
    }
    if (!ok) Person().Tell(QStringLiteral("Data Save Erro!"), PersonInterface::Icon::Warning);
    return ok;
}

bool TQvSaveData::SaveLinks(SaveCommit& commit) {
    Person().SetProgress(0);
    TQvDatabaseBuilder builder;
    if (!builder.Begin(commit.StagedPath(FileName(QStringLiteral("Data.mdb"))), CurrentPassword()))
        return false;
    const int count = tree_.Count();
    int shown = 0;
    const QByteArray prefix = AddPrefix(kHyperlinkPrefix, QString()).toUtf8();
    QByteArray followed;
    for (int i = 0; i < count; ++i) {
        const int position = static_cast<int>(qint64(i) * 100 / count);
        if (position != shown) Person().SetProgress(shown = position);
        TNode* node = tree_.NodeAt(i);
        for (int j = 0; j < node->LinkCount(); ++j) {
            LinkFields record = node->LinkAt(j);
            // A link to a node follows that node's current path.
            const TNode* linked = record.linked ? record.linked->Get() : nullptr;
            if (record.kind == LinkKind::Hyperlink && linked && linked->Tree() == &tree_) {
                followed = prefix;
                AppendNodePath(linked, followed);
                if (!QAnyStringView::equal(record.path, QUtf8StringView(followed))) {
                    node->SetLinkPath(j, QString::fromUtf8(followed));
                    record = node->LinkAt(j);
                }
            }
            if (!builder.Add(i, j, record.kind, record.path, record.description)) return false;
        }
    }
    const bool finished = builder.Finish();
    Person().SetProgress(0);
    return finished;
}

bool TQvSaveData::SaveOutline(SaveCommit& commit) {
    return WriteOutlineFile(tree_, commit.StagedPath(FileName(QStringLiteral("TData.fam"))),
                            &error_);
}

bool TQvSaveData::SaveOperateInfo(SaveCommit& commit) {
    return WriteFileAtomically(commit.StagedPath(FileName(QStringLiteral("operateinfo"))),
                               OperateInfo().HistoriesBytes(targetFolder_, true), &error_);
}

}  // namespace tavlo
