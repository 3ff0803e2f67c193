#include "cli/LoadedPackage.h"

#include "packages/CurrentPackage.h"
#include "storage/PackagePath.h"

namespace tavlo::cli {

bool LoadedPackage::Load(const QString& path, bool forWriting) {
    folder = CheckPackagePath(path, true);
    if (folder.isEmpty()) return false;
    SetCurrentPackagePath(folder);
    TQvLoadData::Options options;
    options.recoverInterruptedSave = forWriting;
    TQvLoadData loader(tree, folder, options);
    outcome = loader.LoadPackage();
    recycleBin = loader.RecycleBin();
    bookmark = loader.Bookmark();
    links = loader.LinkCount();
    return outcome != TQvLoadData::Outcome::Failed;
}

}  // namespace tavlo::cli
