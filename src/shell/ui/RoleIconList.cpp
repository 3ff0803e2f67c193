#include "shell/ui/RoleIconList.h"

#include <QFileInfo>

#include "model/RoleIcon.h"

namespace tavlo {

RoleIconList::RoleIconList(const QString& iconFolder) {
    for (int i = 0; i < kRoleIconCount; ++i)
        icons_ << QIcon(iconFolder + u'/' + RoleIconFileName(static_cast<RoleIcon>(i)));
}

QIcon RoleIconList::Icon(int imageIndex) const {
    return imageIndex >= 0 && imageIndex < icons_.size() ? icons_[imageIndex] : QIcon();
}

namespace {

// What QFileInfo::suffix gives, without building a QFileInfo for each of the million
// linked nodes a large package loads.
QStringView SuffixOf(QStringView path) {
    const QStringView name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QStringView() : name.mid(dot + 1);
}

}  // namespace

int RoleIconList::IconIndexFor(const QString& path) {
    const QString suffix = SuffixOf(QStringView(path).trimmed()).toString().toLower();
    if (suffix.isEmpty()) return -1;  // folders and bare names keep the role icon
    const auto known = bySuffix_.constFind(suffix);
    if (known != bySuffix_.constEnd()) return *known;
    const QMimeType type = mimes_.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (icon.isNull()) icon = provider_.icon(QFileInfo(path));
    int index = -1;
    if (!type.isDefault() && !icon.isNull()) {
        index = static_cast<int>(icons_.size());
        icons_ << icon;
    }
    bySuffix_.insert(suffix, index);
    return index;
}

}  // namespace tavlo
