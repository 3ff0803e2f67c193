/*
 * Wraps Qt's desktop URL call in a lambda without captures.
 */
#include "shell/UrlOpener.h"

#include <QDesktopServices>

namespace tavlo {

UrlOpener DesktopUrlOpener() {
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

}  // namespace tavlo
