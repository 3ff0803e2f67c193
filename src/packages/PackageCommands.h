#pragma once

#include <QString>

#include "packages/Historyopenmanager.h"
#include "packages/OpenPackage.h"
#include "packages/PackageHost.h"

namespace tavlo {

class PersonInterface;

// The File menu's package commands on the package the window shows: New, opening a
// package (Open, Reopen and data-package links), Save and Save As, and the save-changes
// prompt that guards every command that would drop unsaved changes. They ask the person
// they are given and tell them what loading and saving report.
class PackageCommands {
  public:
    enum SaveChangesAnswer { kGoOn = 0, kSaved = 1, kCancelled = 2 };

    // storage: what the package's loads and saves take (the defaults in the program).
    PackageCommands(OpenPackage& package, PackageHost& host, THistoryOpenManager& recent,
                    PersonInterface& person, StorageOptions storage = {});

    // "Save changes?" while the tree is modified. A save that was asked for but did not
    // happen cancels the command, so the unsaved tree is not dropped.
    SaveChangesAnswer AskSaveChanges();
    // Starts an empty tree with only the special nodes and no folder; touches no file.
    void New();
    // Opens the package in folder; false when it was not opened (the save prompt was
    // cancelled, the person gave up at the log-on, or folder is empty).
    bool Open(const QString& folder);
    // Loads the package in folder with the password the log-on gave, as start-up and
    // Open do: locked first (as the package holds it), the person asked before backups are loaded
    // and told what the load found. False when it failed (the tree then holds only the special
    // nodes).
    bool Load(const QString& folder, const QString& password);
    // Opens the entry at position of the recent list when it still holds a package.
    void Reopen(int position);
    // Puts the folder at the front of the recent list; tells why when its file cannot be
    // written.
    void AddRecent(const QString& folder);
    // Saves the tree into the open package's folder, or into a folder the person
    // chooses: always with askPath, and when there is no folder or it is the program's
    // own. True when the package was written.
    bool SavePackage(bool askPath);

  private:
    OpenPackage& package_;
    PackageHost& host_;
    THistoryOpenManager& recent_;
    PersonInterface& person_;
    StorageOptions storage_;
};

}  // namespace tavlo
