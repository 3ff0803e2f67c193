#include "editing/DroppedItems.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>

#include "model/NodeNaming.h"

namespace tavlo {

namespace {

const QString kMozillaUrl = QStringLiteral("text/x-moz-url");
const QString kHtml = QStringLiteral("text/html");

// Addresses that open a page, a file server or a mail; anything else a browser may drag
// (scripts, data) is not a link to keep.
bool IsLinkAddress(const QUrl& url) {
    static const QStringList kSchemes = {QStringLiteral("http"), QStringLiteral("https"),
                                         QStringLiteral("ftp"), QStringLiteral("mailto")};
    return url.isValid() && kSchemes.contains(url.scheme(), Qt::CaseInsensitive);
}

// The item of one URL of a URI list; an empty path for none.
DroppedItem ItemOfUrl(const QUrl& url) {
    if (url.isLocalFile()) {
        const QString path = url.toLocalFile();
        return {path.isEmpty() ? QString() : QDir::cleanPath(path), {}};
    }
    return {IsLinkAddress(url) ? url.toString() : QString(), {}};
}

// One line of plain text that is an address as a whole: "www." pages included.
QString AddressOfLine(const QString& line) {
    const QString text = line.trimmed();
    if (text.isEmpty() || text.contains(u' ')) return {};
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) return text;
    return IsLinkAddress(QUrl(text, QUrl::StrictMode)) ? text : QString();
}

// Titles by address: a browser's own list of address and title lines, else the text of
// the one link of its HTML.
QHash<QString, QString> TitlesOf(const QMimeData& data, const std::vector<DroppedItem>& items) {
    QHash<QString, QString> titles;
    if (data.hasFormat(kMozillaUrl)) {
        const QByteArray raw = data.data(kMozillaUrl);
        const QStringList lines =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2)
                .split(u'\n');
        for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
            titles.insert(QUrl(lines[i].trimmed()).toString(), lines[i + 1].trimmed());
    } else if (items.size() == 1 && data.hasHtml()) {
        static const QRegularExpression kAnchor(QStringLiteral("<a\\b[^>]*>(.*?)</a>"),
                                                QRegularExpression::CaseInsensitiveOption |
                                                    QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression kTag(QStringLiteral("<[^>]*>"));
        const QRegularExpressionMatch anchor = kAnchor.match(data.html());
        if (anchor.hasMatch()) {
            QString text = anchor.captured(1).remove(kTag);
            text.replace(QLatin1String("&lt;"), QLatin1String("<"))
                .replace(QLatin1String("&gt;"), QLatin1String(">"))
                .replace(QLatin1String("&quot;"), QLatin1String("\""))
                .replace(QLatin1String("&#39;"), QLatin1String("'"))
                .replace(QLatin1String("&amp;"), QLatin1String("&"));
            titles.insert(items.front().path, text.simplified());
        }
    }
    return titles;
}

}  // namespace

bool CarriesDroppedItems(const QMimeData& data) {
    return data.hasUrls() || data.hasText();
}

std::vector<DroppedItem> DroppedItemsOf(const QMimeData& data) {
    std::vector<DroppedItem> items;
    if (data.hasUrls()) {
        for (const QUrl& url : data.urls()) {
            DroppedItem item = ItemOfUrl(url);
            if (!item.path.isEmpty()) items.push_back(std::move(item));
        }
    } else if (data.hasText()) {
        // Plain text counts only when every line is an address: dragged prose is no link.
        for (const QString& line : data.text().split(u'\n', Qt::SkipEmptyParts)) {
            if (line.trimmed().isEmpty()) continue;
            const QString address = AddressOfLine(line);
            if (address.isEmpty()) return {};
            items.push_back({address, {}});
        }
    }
    const QHash<QString, QString> titles = TitlesOf(data, items);
    for (DroppedItem& item : items)
        if (!item.IsLocal()) item.title = titles.value(item.path);
    return items;
}

QString DroppedNodeName(const DroppedItem& item) {
    QString name = item.title;
    if (item.IsLocal()) {
        name = QFileInfo(item.path).fileName();
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot > 0) name.truncate(dot);
    }
    // The outline holds no line breaks or leading blanks; a name of none at all (a
    // title of blanks, the root folder) falls back to the path.
    name = CleanNodeName(name);
    return name.trimmed().isEmpty() ? item.path : name;
}

}  // namespace tavlo
