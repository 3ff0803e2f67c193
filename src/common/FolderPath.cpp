#include "common/FolderPath.h"

namespace tavlo {

QString RemoveTrailingSeparator(const QString& path) {
    if (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\'))) return path.chopped(1);
    return path;
}

QString JoinPath(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

}  // namespace tavlo
