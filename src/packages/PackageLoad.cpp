/*
 * Fills a tree from a package folder, or leaves the reading out when the folder holds no package
 * file, and then supplies the special nodes that are still absent.
 */
#include "packages/PackageLoad.h"

#include "model/SpecialNodes.h"
#include "storage/PackagePath.h"

namespace tavlo {

PackageLoad LoadPackageInto(TNodeTree& tree, const QString& packageFolder, const QString& password,
                            TQvLoadData::Options options, Notices& told) {
    PackageLoad load;
    // Copied first, because options is moved into the loader below.
    const bool createSpecialNodes = options.createSpecialNodes;
    if (HoldsAnyPackageFile(packageFolder)) {
        TQvLoadData loader(tree, packageFolder, password, std::move(options));
        load.outcome = loader.LoadPackage();
        load.recycleBin = loader.RecycleBin();
        load.bookmark = loader.Bookmark();
        load.links = loader.LinkCount();
        load.unmatchedLinks = loader.UnmatchedLinkCount();
        // Appended, so notices already in told are kept.
        told.insert(told.end(), loader.Told().begin(), loader.Told().end());
    } else {
        load.outcome = TQvLoadData::Outcome::Loaded;
    }
    if (!createSpecialNodes) return load;
    // Counted before the pointers are handed on for creation: with a bookmark but no recycle bin,
    // missing is 1 and links grows by 1.
    const int missing = (load.bookmark ? 0 : 1) + (load.recycleBin ? 0 : 1);
    if (CreateMissingSpecialNodes(tree, load.bookmark, load.recycleBin))
        load.links += missing;  // each made with its one link
    return load;
}

}  // namespace tavlo
