#include "packages/Historyopenmanager.h"

#include "common/FolderPath.h"
#include "common/ProgramFolder.h"
#include "packages/PackageFolderText.h"
#include "storage/PackagePath.h"

namespace tavlo {

THistoryOpenManager::THistoryOpenManager(int limit, const QString& filePath, FileFaults faults)
    : list_(limit, filePath), faults_(std::move(faults)) {
    list_.Load();
}

Done THistoryOpenManager::AddPath(const QString& folder) {
    // One entry for each folder: the spelling added last replaces any other.
    list_.Add(folder, SameFolder);
    Done saved = list_.Save(faults_);
    RebuildMenu();
    return saved;
}

void THistoryOpenManager::RebuildMenu() const {
    if (rebuildMenu_) rebuildMenu_();
}

QList<ReopenItem> THistoryOpenManager::VisibleItems(const QString& openFolder) const {
    QList<ReopenItem> items;
    for (int i = 0; i < list_.Count(); ++i) {
        const QString& folder = list_.Item(i);
        if (SameFolderText(folder, openFolder)) continue;
        // The number counts the items shown, not list positions, so skipping the open package
        // leaves no gap. If entry 3 is skipped, entry 11 is shown as "A", while its position stays
        // 11 for CheckedFolder.
        const QString number = QString::number(items.size(), 16).toUpper();
        items.append({number + u' ' + folder, folder, i});
    }
    return items;
}

Outcome<QString> THistoryOpenManager::CheckedFolder(int position, const QString& openFolder) const {
    if (position < 0 || position >= list_.Count()) return QString();
    return CheckPackagePath(list_.Item(position), openFolder);
}

QString DefaultReopenFilePath() {
    return JoinPath(WritableProgramFolder(), QStringLiteral("Reopeninfo"));
}

}  // namespace tavlo
