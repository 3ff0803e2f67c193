#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace tavlo {

// Hands a trimmed, non-empty link path to the desktop's default action; false when
// nothing could open it. The program does not wait for what it starts.
using ShellOpener = std::function<bool(const QString& path)>;

// Installs the opener used by ShellOpen (empty: none). Returns the previous one.
ShellOpener SetShellOpener(ShellOpener opener);

// Opens a link path, a folder or an address with the desktop's default action. An empty
// path (after trimming) gives false and opens nothing; so does having no opener.
bool ShellOpen(const QString& path);

// The address the desktop is asked to open for a link path:
// - "www.…" without a scheme is a web address (http);
// - a text that starts with a scheme of two or more letters ("http:", "mailto:", "ftp:",
//   "file:", …) is taken as the address it is, unless a file of that name exists;
// - anything else is a local path, kept as written (a "\" from a Windows package stays
//   part of the name) and made absolute against the current folder, as the shell does
//   when it is given no working folder.
// Empty for an empty path.
QUrl ShellUrl(const QString& path);

// An opener that asks openUrl to open ShellUrl of the path: the desktop's opener is
// SetShellOpener(UrlShellOpener(<QDesktopServices::openUrl>)).
ShellOpener UrlShellOpener(std::function<bool(const QUrl& url)> openUrl);

}  // namespace tavlo
