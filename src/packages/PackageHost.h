#pragma once

#include <QString>
#include <QStringList>

#include "model/NodeTree.h"
#include "storage/Databaselogin.h"

namespace tavlo {

// How logging on to a package ended, and the password it accepted (empty when none was
// asked for).
struct LogOnAnswer {
    LoginStatus status = kLoginGivenUp;
    QString password;
};

// What the save-path question gave: whether it was confirmed, and the chosen folder.
struct SavePathAnswer {
    bool confirmed = false;
    QString folder;
};

// What the package commands need of the main window.
class PackageHost {
  public:
    virtual ~PackageHost() = default;

    virtual TNodeTree& MainTree() = 0;
    virtual bool IsModified() const = 0;
    // Clears the modified flag, which disables Save.
    virtual void ClearModified() = 0;
    // Enables Save without marking the tree modified: a new tree may be saved at once.
    virtual void EnableSave() = 0;
    // Forgets the package the window shows: clears the modified flag, empties the tree
    // (with every link list), forgets the node the right pane remembers, empties the
    // undo journal, clears the right pane, the path box and the find and replace boxes,
    // and marks every back/forward entry not valid.
    virtual void ResetMainWindow() = 0;
    // The special nodes of the tree (none: forgotten), which other commands need.
    virtual void SetSpecialNodes(TNode* recycleBin, TNode* bookmark) = 0;
    // Fills the path box's drop-down with the package's path history.
    virtual void FillPathHistory(const QStringList& paths) = 0;
    // Holds the lock of the package in folder while the window shows it, instead of the
    // one held so far (an empty folder holds none); tells the person when another
    // program holds it.
    virtual void HoldPackage(const QString& packageFolder) = 0;
    // Logs on to the package, without offering another path.
    virtual LogOnAnswer LogOn(const QString& packageFolder) = 0;
    // Asks for the folder to save into (the Save dialog).
    virtual SavePathAnswer AskSavePath() = 0;
    // Focuses the tree and, when a node is selected, shows it in the right pane.
    virtual void FocusTreeAndShowSelected() = 0;
    // Writes the hint panel of the status bar.
    virtual void ShowStatusHint(const QString& text) = 0;
};

}  // namespace tavlo
