#include "navigation/OpenParentFolder.h"

#include <QFileInfo>
#include <algorithm>

#include "model/LinkPath.h"
#include "navigation/ShellOpen.h"

namespace tavlo {

namespace {

// Everything before the last separator; paths from Windows packages use "\".
QString DirectoryPart(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    if (cut < 0) return {};
    return path.left(cut == 0 ? 1 : cut);
}

bool IsFolder(const QString& path) {
    return QFileInfo(path).isDir();
}

}  // namespace

void TOpenParentFolder::FindContainingFolder(const QString& path) {
    folder_.clear();
    found_ = false;
    if (IsUrl(path)) return;
    const QString directory = DirectoryPart(path);
    if (directory.isEmpty()) return;
    // A folder whose name ends in ")" is also found from a path that lost that character.
    for (const QString& candidate : {directory, directory + u')'}) {
        if (IsFolder(candidate)) {
            folder_ = candidate;
            found_ = true;
            return;
        }
    }
}

bool HasContainingFolder(const QString& path) {
    TOpenParentFolder finder;
    finder.FindContainingFolder(path);
    return finder.Found();
}

bool OpenContainingFolder(const QString& path, const TellFailure& failed) {
    TOpenParentFolder finder;
    finder.FindContainingFolder(path);
    return finder.Found() && ShellOpen(finder.Folder(), failed);
}

}  // namespace tavlo
