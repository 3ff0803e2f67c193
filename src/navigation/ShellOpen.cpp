#include "navigation/ShellOpen.h"

#include <QFileInfo>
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
    return std::exchange(InstalledOpener(), std::move(opener));
}

bool ShellOpen(const QString& path) {
    const QString trimmed = path.trimmed();
    const ShellOpener& opener = InstalledOpener();
    if (trimmed.isEmpty() || !opener) return false;
    return opener(trimmed);
}

QUrl ShellUrl(const QString& path) {
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty()) return {};
    if (trimmed.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("http://") + trimmed, QUrl::TolerantMode);
    if (StartsWithScheme(trimmed) && !QFileInfo::exists(trimmed))
        return QUrl(trimmed, QUrl::TolerantMode);
    return QUrl::fromLocalFile(QFileInfo(trimmed).absoluteFilePath());
}

ShellOpener UrlShellOpener(std::function<bool(const QUrl& url)> openUrl) {
    return [openUrl = std::move(openUrl)](const QString& path) { return openUrl(ShellUrl(path)); };
}

}  // namespace tavlo
