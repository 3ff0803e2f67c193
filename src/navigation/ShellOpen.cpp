/*
 * Turns the text of a link into a URL and passes it to one opener shared by the whole process.
 * ShellOpen trims the text and calls whatever SetShellOpener installed. UrlShellOpener builds such
 * an opener around a launcher: ShellUrl resolves the text, and UnreachableReason stops a local
 * path that cannot be reached before the launcher sees it.
 */
#include "navigation/ShellOpen.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <utility>

namespace tavlo {

namespace {

ShellOpener& InstalledOpener() {
    static ShellOpener opener;
    return opener;
}

bool IsAsciiLetter(QChar c) {
    return c.unicode() < 0x80 && c.isLetter();
}

// A URL scheme: a letter, then letters, digits, "+", "-" or ".", then ":". One letter
// alone is a drive ("C:\…"), not a scheme.
bool StartsWithScheme(const QString& text) {
    const qsizetype colon = text.indexOf(u':');
    // Without a colon indexOf gives -1, so this test also keeps front() from reading empty text.
    if (colon < 2 || !IsAsciiLetter(text.front())) return false;
    for (qsizetype i = 1; i < colon; ++i) {
        const QChar c = text[i];
        if (!IsAsciiLetter(c) && (c < u'0' || c > u'9') && c != u'+' && c != u'-' && c != u'.')
            return false;
    }
    return true;
}

}  // namespace

ShellOpener SetShellOpener(ShellOpener opener) {
    // The previous opener is handed back, so a caller can put it back later.
    return std::exchange(InstalledOpener(), std::move(opener));
}

bool ShellOpen(const QString& path, const TellFailure& failed) {
    const QString trimmed = path.trimmed();
    const ShellOpener& opener = InstalledOpener();
    // Blank text or no installed opener gives false without calling failed.
    if (trimmed.isEmpty() || !opener) return false;
    // The callback holds copies, since the opener may report after this call has returned.
    return opener(trimmed, [trimmed, failed](const QString& reason) {
        failed({QStringLiteral("Cannot open") + u'[' + trimmed + u']' +
                    QStringLiteral(".Please check whether it exists and a program is set up to "
                                   "open it!"),
                reason});
    });
}

QUrl ShellUrl(const QString& path) {
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty()) return {};
    if (trimmed.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("http://") + trimmed, QUrl::TolerantMode);
    // An existing file wins over a scheme: "notes:1" opens as a file if there is one by that name.
    if (StartsWithScheme(trimmed) && !QFileInfo::exists(trimmed))
        return QUrl(trimmed, QUrl::TolerantMode);
    return QUrl::fromLocalFile(QFileInfo(trimmed).absoluteFilePath());
}

QString UnreachableReason(const QUrl& url) {
    if (!url.isLocalFile()) return {};
    struct stat info;
    // stat follows symbolic links, so a link whose target is gone counts as unreachable.
    if (::stat(QFile::encodeName(url.toLocalFile()).constData(), &info) == 0) return {};
    return QString::fromLocal8Bit(std::strerror(errno));
}

ShellOpener UrlShellOpener(UrlLauncher launch) {
    return [launch = std::move(launch)](const QString& path, const CannotOpen& cannotOpen) {
        const QUrl url = ShellUrl(path);
        const QString unreachable = UnreachableReason(url);
        if (unreachable.isEmpty()) return launch(url, cannotOpen);
        cannotOpen(unreachable);
        return false;
    };
}

}  // namespace tavlo
