#pragma once

#include <QString>
#include <QUrl>
#include <functional>

#include "common/Outcome.h"

namespace tavlo {

// Told why a path could not be opened, in the system's or the desktop's words.
using CannotOpen = std::function<void(const QString& reason)>;

// Hands a trimmed, non-empty link path to the desktop's default action. Whenever nothing
// can open it, at once or once the desktop has tried, it calls cannotOpen with the reason;
// it returns false when it knew at once. The program does not wait for what it starts.
using ShellOpener = std::function<bool(const QString& path, const CannotOpen& cannotOpen)>;

// Installs the opener used by ShellOpen (empty: none). Returns the previous one.
ShellOpener SetShellOpener(ShellOpener opener);

// Tells the person why a piece of work failed, for the caller who handed it in.
using TellFailure = std::function<void(const Failure& why)>;

// Opens a link path, a folder or an address with the desktop's default action. An empty
// path (after trimming) gives false and opens nothing; so does having no opener. When the
// path cannot be opened, failed is given the path and the reason, and the result is false
// if that was known at once; failed must stay callable until the desktop has answered.
bool ShellOpen(const QString& path, const TellFailure& failed);

// The address the desktop is asked to open for a link path:
// - "www.…" without a scheme is a web address (http);
// - a text that starts with a scheme of two or more letters ("http:", "mailto:", "ftp:",
//   "file:", …) is taken as the address it is, unless a file of that name exists;
// - anything else is a local path, kept as written (a "\" from a Windows package stays
//   part of the name) and made absolute against the current folder, as the shell does
//   when it is given no working folder.
// Empty for an empty path.
QUrl ShellUrl(const QString& path);

// For a local file address, the system's words for why it cannot be reached (no such
// file, no permission); empty when it can, and for any other address.
QString UnreachableReason(const QUrl& url);

// Opens an address; when nothing can open it, calls cannotOpen with the reason, at once
// (and returns false) or later.
using UrlLauncher = std::function<bool(const QUrl& url, const CannotOpen& cannotOpen)>;

// An opener that refuses a local path that cannot be reached, with the system's reason,
// and hands ShellUrl of any other path to launch.
ShellOpener UrlShellOpener(UrlLauncher launch);

}  // namespace tavlo
