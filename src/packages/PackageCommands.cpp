#include "packages/PackageCommands.h"

#include "common/PersonInterface.h"
#include "model/SpecialNodes.h"
#include "packages/CurrentPackage.h"
#include "packages/OperateInfo.h"
#include "packages/Options.h"
#include "packages/PackageLoad.h"
#include "packages/PackageMenuHints.h"
#include "storage/DatabasePassword.h"
#include "storage/Databasecompact.h"
#include "storage/PackagePath.h"
#include "storage/SaveData.h"

namespace tavlo {

namespace {

// The histories of the package left behind must not show up in the next one, which may
// have no history file.
void ForgetHistories() {
    TQvsaveOperateInfo& info = OperateInfo();
    info.Path.clear();
    info.FindText.clear();
    info.ReplaceText.clear();
    info.ReplaceVal.clear();
}

}  // namespace

PackageCommands::PackageCommands(PackageHost& host, THistoryOpenManager& recent)
    : host_(host), recent_(recent) {}

PackageCommands::SaveChangesAnswer PackageCommands::AskSaveChanges() {
    if (!host_.IsModified()) return kGoOn;
    switch (Person().Ask(QStringLiteral("Save changes?"), PersonInterface::Icon::Warning,
                         PersonInterface::Yes | PersonInterface::No | PersonInterface::Cancel,
                         PersonInterface::Yes)) {
        case PersonInterface::Yes:
            return SavePackage(false) ? kSaved : kCancelled;
        case PersonInterface::No:
            return kGoOn;
        default:
            return kCancelled;
    }
}

void PackageCommands::ResetMainWindow() {
    // The special nodes go first: emptying the tree deletes them.
    host_.SetSpecialNodes(nullptr, nullptr);
    host_.ResetMainWindow();
    ForgetHistories();
    SetCurrentPackagePath(QString());
    SetCurrentPassword(QString());
    SetLoadFindings(false, 0);
}

void PackageCommands::New() {
    if (AskSaveChanges() == kCancelled) return;
    ResetMainWindow();
    host_.HoldPackage(QString());
    TNode* recycleBin = nullptr;
    TNode* bookmark = nullptr;
    CreateMissingSpecialNodes(host_.MainTree(), bookmark, recycleBin);
    host_.SetSpecialNodes(recycleBin, bookmark);
    host_.EnableSave();
    recent_.RebuildMenu();
}

bool PackageCommands::OpenPackage(const QString& typed) {
    if (AskSaveChanges() == kCancelled || typed.isEmpty()) return false;
    // Spelt as the current folder will be, so that the recent list can hide it.
    const QString folder = RemoveTrailingSeparator(typed);
    // The package being left can be reopened, even when the new one is not opened.
    recent_.AddPath(CurrentPackagePath());
    LogOnAnswer logOn = host_.LogOn(folder);
    if (logOn.status == kLoginGivenUp) return false;

    // Locked before it is read, so that no other program's save changes it under the load.
    host_.HoldPackage(folder);
    ResetMainWindow();
    SetCurrentPassword(logOn.password);
    WipePassword(logOn.password);
    SetCurrentPackagePath(folder);
    OperateInfo().ReadHistories(PackageFile(folder, QStringLiteral("operateinfo")));
    host_.FillPathHistory(OperateInfo().Path);

    TNodeTree& tree = host_.MainTree();
    const PackageLoad load = LoadPackageInto(tree, folder);
    SetLoadFindings(load.outcome == TQvLoadData::Outcome::LoadedFromBackup, load.unmatchedLinks);
    if (!load.wholeTreeSorted) tree.SortAll();
    host_.SetSpecialNodes(load.recycleBin, load.bookmark);

    recent_.AddPath(folder);
    host_.FocusTreeAndShowSelected();
    SetPackageSaved(false);
    SetScratchUsed(false);
    host_.ShowStatusHint(PackagePathHint(folder));
    return true;
}

void PackageCommands::Reopen(int position) {
    const QString folder = recent_.CheckedFolder(position);
    if (!folder.isEmpty()) OpenPackage(folder);
}

bool PackageCommands::SavePackage(bool askPath) {
    const bool ask =
        askPath || CurrentPackagePath().trimmed().isEmpty() || IsProgramFolderCurrent();
    QString target = CurrentPackagePath();
    if (ask) {
        const SavePathAnswer answer = host_.AskSavePath();
        if (!answer.confirmed || answer.folder.isEmpty() || IsProgramFolder(answer.folder))
            return false;
        target = answer.folder;
    }

    TQvSaveData saver(host_.MainTree(), target);
    // Only the files of the package loaded are at stake: a save elsewhere leaves them.
    saver.KeepBackups(!ask && loadedFromBackup_);
    saver.DropsUnmatchedLinks(ask ? 0 : unmatchedLinks_);
    // A failed save has told the person; the tree stays marked unsaved and the program
    // stays with the package it had.
    if (!saver.WritePackage()) return false;
    SetLoadFindings(false, 0);
    if (ask) SetCurrentPackagePath(target);
    // The save could lock the package, so the window holds it from now on: a new folder,
    // or one another program held when it was opened.
    host_.HoldPackage(CurrentPackagePath());
    host_.ClearModified();
    SetPackageSaved(true);
    if (ask) recent_.AddPath(CurrentPackagePath());
    return true;
}

}  // namespace tavlo
