#include "packages/Historyopenmanager.h"

#include "common/FolderPath.h"
#include "common/Notice.h"
#include "common/PersonInterface.h"
#include "common/ProgramFolder.h"
#include "packages/PackageFolderText.h"
#include "storage/PackagePath.h"

namespace tavlo {

THistoryOpenManager::THistoryOpenManager(int limit, const QString& filePath, FileFaults faults)
    : list_(limit, filePath), faults_(std::move(faults)) {
    list_.Load();
}

void THistoryOpenManager::AddPath(const QString& folder) {
    // One entry for each folder: the spelling added last replaces any other.
    list_.Add(folder, SameFolder);
    QString error;
    if (!list_.Save(&error, faults_)) Person().Tell(error, PersonInterface::Icon::Error);
    RebuildMenu();
}

void THistoryOpenManager::RebuildMenu() const {
    if (rebuildMenu_) rebuildMenu_();
}

QList<ReopenItem> THistoryOpenManager::VisibleItems(const QString& openFolder) const {
    QList<ReopenItem> items;
    for (int i = 0; i < list_.Count(); ++i) {
        const QString& folder = list_.Item(i);
        if (SameFolderText(folder, openFolder)) continue;
        const QString number = QString::number(items.size(), 16).toUpper();
        items.append({number + u' ' + folder, folder, i});
    }
    return items;
}

QString THistoryOpenManager::CheckedFolder(int position, const QString& openFolder) const {
    if (position < 0 || position >= list_.Count()) return {};
    const Outcome<QString> checked = CheckPackagePath(list_.Item(position), openFolder);
    if (!checked) TellFailure(checked.Why());
    return checked ? *checked : QString();
}

QString DefaultReopenFilePath() {
    return JoinPath(WritableProgramFolder(), QStringLiteral("Reopeninfo"));
}

}  // namespace tavlo
