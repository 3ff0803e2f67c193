/*
 * Sorts link paths by how they begin, ignoring case and surrounding white space, and adds or
 * strips the link prefixes. IsUrl settles most loaded paths from their first byte and passes only
 * the remaining ones to IsUrlText for the full comparison.
 */
#include "model/LinkPath.h"

#include <QFileInfo>
#include <cstring>
#include <type_traits>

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

// For example, " {Hyperlink} a/b " is trimmed, loses the prefix's 11 characters to leave " a/b",
// and is trimmed again to "a/b". A path no longer than the prefix gives an empty string.
QString StripPrefix(const QString& prefix, const QString& path) {
    return path.trimmed().mid(prefix.size()).trimmed();
}

namespace {

bool IsUrlText(QStringView path) {
    static const QLatin1String kStarts[] = {QLatin1String("http://"), QLatin1String("www."),
                                            QLatin1String("ftp://"), QLatin1String("https://"),
                                            QLatin1String("mms://")};
    const QStringView trimmed = path.trimmed();
    // Most paths are local: every address starts with one of these letters.
    if (trimmed.isEmpty() || !QStringView(u"hHwWfFmM").contains(trimmed.front())) return false;
    for (const QLatin1String& start : kStarts)
        if (trimmed.startsWith(start, Qt::CaseInsensitive)) return true;
    return false;
}

}  // namespace

bool IsUrl(QAnyStringView path) {
    if (path.isEmpty()) return false;
    // A loaded path is UTF-8: most start with a character that settles it unconverted.
    const bool settled = path.visit([](auto view) {
        if constexpr (std::is_same_v<decltype(view), QStringView>) {
            return false;
        } else {
            // Reading the first byte relies on the empty check above. White space and bytes from
            // 0x80 up stay unsettled, because IsUrlText trims the path and the address may begin
            // after them.
            const auto first = static_cast<unsigned char>(view.data()[0]);
            return first < 0x80 && !QChar::isSpace(first) && !std::memchr("hHwWfFmM", first, 8);
        }
    });
    if (settled) return false;
    return path.visit([](auto view) {
        if constexpr (std::is_same_v<decltype(view), QStringView>)
            return IsUrlText(view);
        else
            return IsUrlText(view.toString());
    });
}

bool IsMailAddress(QStringView path) {
    return path.trimmed().startsWith(u"mailto:", Qt::CaseInsensitive);
}

bool IsBrokenPath(const QString& path) {
    const QString trimmed = path.trimmed();
    // The disk is asked last, so empty paths and addresses never cost a file lookup. A relative
    // path is tested against the current directory.
    return !trimmed.isEmpty() && !IsUrl(trimmed) && !IsMailAddress(trimmed) &&
           !QFileInfo::exists(trimmed);
}

}  // namespace tavlo
