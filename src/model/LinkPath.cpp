#include "model/LinkPath.h"

#include <QFileInfo>

#include "model/LinkRecord.h"

namespace tavlo {

QString KindOfPath(const QString& path) {
    const QString trimmed = path.trimmed();
    if (trimmed.startsWith(kHyperlinkPrefix, Qt::CaseInsensitive)) return LinkKind::Hyperlink;
    if (trimmed.startsWith(kDataPackagePrefix, Qt::CaseInsensitive)) return LinkKind::DataPackage;
    return LinkKind::LocalOrLan;
}

QString AddPrefix(const QString& prefix, const QString& text) {
    return prefix + QLatin1Char(' ') + text;
}

QString StripPrefix(const QString& prefix, const QString& path) {
    return path.trimmed().mid(prefix.size()).trimmed();
}

bool IsUrl(const QString& path) {
    static const QLatin1String kStarts[] = {QLatin1String("http://"), QLatin1String("www."),
                                            QLatin1String("ftp://"), QLatin1String("https://"),
                                            QLatin1String("mms://")};
    const QStringView trimmed = QStringView(path).trimmed();
    // Most paths are local: every address starts with one of these letters.
    if (trimmed.isEmpty() || !QStringView(u"hHwWfFmM").contains(trimmed.front())) return false;
    for (const QLatin1String& start : kStarts)
        if (trimmed.startsWith(start, Qt::CaseInsensitive)) return true;
    return false;
}

bool IsBrokenPath(const QString& path) {
    const QString trimmed = path.trimmed();
    return !trimmed.isEmpty() && !IsUrl(trimmed) && !QFileInfo::exists(trimmed);
}

}  // namespace tavlo
