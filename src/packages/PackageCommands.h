#pragma once

#include <QString>

#include "packages/Historyopenmanager.h"
#include "packages/PackageHost.h"
#include "storage/LoadData.h"

namespace tavlo {

// The File menu's package commands: New, opening a package (Open, Reopen and
// data-package links), Save and Save As, and the save-changes prompt that guards every
// command that would drop unsaved changes.
class PackageCommands {
  public:
    enum SaveChangesAnswer { kGoOn = 0, kSaved = 1, kCancelled = 2 };

    PackageCommands(PackageHost& host, THistoryOpenManager& recent);

    // "Save changes?" while the tree is modified. A save that was asked for but did not
    // happen cancels the command, so the unsaved tree is not dropped.
    SaveChangesAnswer AskSaveChanges();
    // Starts an empty tree with only the special nodes and no folder; touches no file.
    void New();
    // Opens the package in folder; false when it was not opened (the save prompt was
    // cancelled, the person gave up at the log-on, or folder is empty).
    bool OpenPackage(const QString& folder);
    // Opens the entry at position of the recent list when it still holds a package.
    void Reopen(int position);
    // Saves the tree into the open package's folder, or into a folder the person
    // chooses: always with askPath, and when there is no folder or it is the program's
    // own. True when the package was written.
    bool SavePackage(bool askPath);

    // What loading the open package found that saving it in place must know: whether it
    // came from its backups (kept then) and how many links no node took (the save asks
    // before dropping them). Opening sets it; start-up, which loads on its own, tells it
    // here.
    void SetLoadFindings(bool fromBackup, qint64 unmatchedLinks) {
        loadedFromBackup_ = fromBackup;
        unmatchedLinks_ = unmatchedLinks;
    }

  private:
    void ResetMainWindow();

    PackageHost& host_;
    THistoryOpenManager& recent_;
    bool loadedFromBackup_ = false;
    qint64 unmatchedLinks_ = 0;
};

}  // namespace tavlo
