/*
 * Runs the package commands between the host window, the open package and the recent list. New and
 * Open first pass AskSaveChanges, which can call SavePackage and stop the command. Reopen joins
 * Open once the recent list has checked its entry. Notices that loading and saving collect are
 * told after the package call returns, whether it succeeded or not.
 */
#include "packages/PackageCommands.h"

#include "common/FolderPath.h"
#include "common/Notice.h"
#include "common/PersonInterface.h"
#include "packages/Options.h"
#include "packages/PackageMenuHints.h"
#include "packages/PackageQuestions.h"
#include "storage/PasswordText.h"

namespace tavlo {

PackageCommands::PackageCommands(OpenPackage& package, PackageHost& host,
                                 THistoryOpenManager& recent, PersonInterface& person,
                                 StorageOptions storage)
    : package_(package),
      host_(host),
      recent_(recent),
      person_(person),
      storage_(std::move(storage)) {}

PackageCommands::SaveChangesAnswer PackageCommands::AskSaveChanges() {
    if (!package_.IsModified()) return kGoOn;
    switch (person_.Ask(QStringLiteral("Save changes?"), PersonInterface::Icon::Warning,
                        PersonInterface::Yes | PersonInterface::No | PersonInterface::Cancel,
                        PersonInterface::Yes)) {
        case PersonInterface::Yes:
            // SavePackage is also false when the person backs out of choosing a folder, so that
            // cancels the command too.
            return SavePackage(false) ? kSaved : kCancelled;
        case PersonInterface::No:
            return kGoOn;
        default:
            return kCancelled;
    }
}

void PackageCommands::New() {
    if (AskSaveChanges() == kCancelled) return;
    host_.ResetMainWindow();
    package_.StartNew();
    recent_.RebuildMenu();
}

bool PackageCommands::Open(const QString& typed) {
    // The prompt comes first, so an empty path is turned down only after the person was asked, and
    // perhaps after a save.
    if (AskSaveChanges() == kCancelled || typed.isEmpty()) return false;
    // Spelt as the current folder will be, so that the recent list can hide it.
    const QString folder = RemoveTrailingSeparator(typed);
    // The package being left can be reopened, even when the new one is not opened.
    AddRecent(package_.Folder());
    LogOnAnswer logOn = host_.LogOn(folder);
    // Nothing has been reset or loaded yet, so giving up leaves the shown package open.
    if (logOn.status == kLoginGivenUp) return false;
    host_.ResetMainWindow();
    // Open returns true once the load was tried, whatever Load returns; Load has then told the
    // person what it found.
    Load(folder, logOn.password);
    WipePassword(logOn.password);
    AddRecent(folder);
    host_.FocusTreeAndShowSelected();
    host_.ShowStatusHint(PackagePathHint(folder));
    return true;
}

bool PackageCommands::Load(const QString& folder, const QString& password) {
    TQvLoadData::Options options;
    options.resumeBackup = ResumeBackupQuestion(person_);
    options.storage = storage_;
    options.person = &person_;
    const OpenPackage::Loaded loaded = package_.Load(folder, password, std::move(options));
    TellAll(person_, loaded.told);
    host_.FillPathHistory(package_.Histories().Path);
    return !loaded.Failed();
}

void PackageCommands::AddRecent(const QString& folder) {
    TellIfFailed(person_, recent_.AddPath(folder));
}

// A successful check can still give an empty folder, which means there is nothing to open and
// nothing to tell.
void PackageCommands::Reopen(int position) {
    const Outcome<QString> folder = recent_.CheckedFolder(position, package_.Folder());
    if (!folder)
        TellWhy(person_, folder.Why());
    else if (!folder->isEmpty())
        Open(*folder);
}

bool PackageCommands::SavePackage(bool askPath) {
    const QString open = package_.Folder();
    // The program folder counts as no folder: a package opened from there gets the path question
    // on a plain Save, and the same folder is refused as an answer.
    const bool ask = askPath || open.trimmed().isEmpty() || IsProgramFolder(open);
    QString target = open;
    if (ask) {
        const SavePathAnswer answer = host_.AskSavePath();
        if (!answer.confirmed || answer.folder.isEmpty() || IsProgramFolder(answer.folder))
            return false;
        target = answer.folder;
    }
    Notices told;
    // A failed save tells the person; the tree stays marked unsaved and the program stays
    // with the package it had.
    const bool saved = package_.Save(target, SaveQuestion(person_), told, storage_, &person_);
    TellAll(person_, told);
    if (!saved) return false;
    // The folder is read from the package again because a save elsewhere makes the target its own,
    // spelt without a trailing separator.
    if (ask) AddRecent(package_.Folder());
    return true;
}

}  // namespace tavlo
