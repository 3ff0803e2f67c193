#pragma once

#include <QUrl>
#include <functional>

namespace tavlo {

// Hands an address or a file to the desktop; false when nothing could open it. Tests pass
// their own to record what would have been opened.
using UrlOpener = std::function<bool(const QUrl& url)>;

// The desktop's default action (QDesktopServices::openUrl).
UrlOpener DesktopUrlOpener();

}  // namespace tavlo
