#pragma once

#include <QString>
#include <QStringList>

#include "storage/PasswordTrial.h"

namespace tavlo {

// How logging on to a package ended, the password it accepted (empty when none was asked
// for) and the folder logged on to (where another one may be typed).
struct LogOnAnswer {
    LogOnAnswer(LoginStatus status = kLoginGivenUp, QString password = {}, QString folder = {})
        : status(status), password(std::move(password)), folder(std::move(folder)) {}
    LoginStatus status;
    QString password;
    QString folder;
};

// What the save-path question gave: whether it was confirmed, and the chosen folder.
struct SavePathAnswer {
    bool confirmed = false;
    QString folder;
};

// What the package commands need of the main window, which shows the open package.
class PackageHost {
  public:
    virtual ~PackageHost() = default;

    // Forgets what the window shows of the package it is about to lose, before the
    // package itself is emptied: the node the right pane remembers, the right pane, the
    // path box and the find and replace boxes; marks every back/forward entry not valid.
    virtual void ResetMainWindow() = 0;
    // Fills the path box's drop-down with the package's path history.
    virtual void FillPathHistory(const QStringList& paths) = 0;
    // Logs on to the package, without offering another path.
    virtual LogOnAnswer LogOn(const QString& packageFolder) = 0;
    // Asks for the folder to save into (the Save dialog).
    virtual SavePathAnswer AskSavePath() = 0;
    // Focuses the tree and shows the selected node in the right pane, first selecting the
    // tree's first node when none is.
    virtual void FocusTreeAndShowSelected() = 0;
    // Writes the hint panel of the status bar.
    virtual void ShowStatusHint(const QString& text) = 0;
};

}  // namespace tavlo
