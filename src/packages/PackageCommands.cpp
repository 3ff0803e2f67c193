#include "packages/PackageCommands.h"

#include "common/FolderPath.h"
#include "common/PersonInterface.h"
#include "packages/Options.h"
#include "packages/PackageMenuHints.h"
#include "packages/PackageQuestions.h"
#include "storage/PasswordText.h"

namespace tavlo {

PackageCommands::PackageCommands(OpenPackage& package, PackageHost& host,
                                 THistoryOpenManager& recent, StorageOptions storage)
    : package_(package), host_(host), recent_(recent), storage_(std::move(storage)) {}

PackageCommands::SaveChangesAnswer PackageCommands::AskSaveChanges() {
    if (!package_.IsModified()) return kGoOn;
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

void PackageCommands::New() {
    if (AskSaveChanges() == kCancelled) return;
    host_.ResetMainWindow();
    host_.HoldPackage(QString());
    package_.StartNew();
    host_.EnableSave();
    recent_.RebuildMenu();
}

bool PackageCommands::Open(const QString& typed) {
    if (AskSaveChanges() == kCancelled || typed.isEmpty()) return false;
    // Spelt as the current folder will be, so that the recent list can hide it.
    const QString folder = RemoveTrailingSeparator(typed);
    // The package being left can be reopened, even when the new one is not opened.
    recent_.AddPath(package_.Folder());
    LogOnAnswer logOn = host_.LogOn(folder);
    if (logOn.status == kLoginGivenUp) return false;
    host_.ResetMainWindow();
    Load(folder, logOn.password);
    WipePassword(logOn.password);
    recent_.AddPath(folder);
    host_.FocusTreeAndShowSelected();
    host_.ShowStatusHint(PackagePathHint(folder));
    return true;
}

bool PackageCommands::Load(const QString& folder, const QString& password) {
    // Locked before it is read, so that no other program's save changes it under the load.
    host_.HoldPackage(folder);
    TQvLoadData::Options options;
    options.resumeBackup = PersonAgreesToResumeBackup;
    options.storage = storage_;
    options.person = &Person();
    const OpenPackage::Loaded loaded = package_.Load(folder, password, std::move(options));
    TellAll(loaded.told);
    host_.FillPathHistory(package_.Histories().Path);
    return !loaded.Failed();
}

void PackageCommands::Reopen(int position) {
    const QString folder = recent_.CheckedFolder(position, package_.Folder());
    if (!folder.isEmpty()) Open(folder);
}

bool PackageCommands::SavePackage(bool askPath) {
    const QString open = package_.Folder();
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
    const bool saved = package_.Save(target, PersonAgreesToDropLinks, told, storage_);
    TellAll(told);
    if (!saved) return false;
    // The save could lock the package, so the window holds it from now on: a new folder,
    // or one another program held when it was opened.
    host_.HoldPackage(package_.Folder());
    if (ask) recent_.AddPath(package_.Folder());
    return true;
}

}  // namespace tavlo
