#include "shell/ui/ShellIconSource.h"

#include <QFileInfo>

namespace tavlo {

namespace {

// What QFileInfo::suffix gives, without building a QFileInfo for every path drawn.
QStringView SuffixOf(QStringView path) {
    const QStringView name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QStringView() : name.mid(dot + 1);
}

}  // namespace

QIcon MimeIconSource::IconFor(const QString& path) {
    const QString suffix = SuffixOf(path).toString().toLower();
    if (suffix.isEmpty()) return {};  // folders and bare names keep the role icon
    const auto known = bySuffix_.constFind(suffix);
    if (known != bySuffix_.constEnd()) return *known;
    const QMimeType type = mimes_.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    QIcon icon;
    if (!type.isDefault()) {
        icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
        if (icon.isNull()) icon = provider_.icon(QFileInfo(path));
    }
    bySuffix_.insert(suffix, icon);
    return icon;
}

}  // namespace tavlo
