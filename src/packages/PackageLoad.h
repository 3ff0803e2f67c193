#pragma once

#include <QString>

#include "common/Notice.h"
#include "model/NodeTree.h"
#include "storage/LoadData.h"

namespace tavlo {

// What loading a package into a tree found.
struct PackageLoad {
    TQvLoadData::Outcome outcome = TQvLoadData::Outcome::Failed;
    TNode* recycleBin = nullptr;
    TNode* bookmark = nullptr;
    qint64 links = 0;           // the link records of the tree as loaded
    qint64 unmatchedLinks = 0;  // links no node of the outline takes
};

// How a package comes into a tree (OpenPackage::Load for the package the program shows).
// A folder without any package file (the program folder at first) holds a new, empty
// package: nothing is read and nothing is said. The tree ends with its Bookmark and
// Recycle Bin whatever happened (unless the options leave them out), so that a failed
// load still leaves a tree the commands can use. told receives what the person must hear.
PackageLoad LoadPackageInto(TNodeTree& tree, const QString& packageFolder, const QString& password,
                            TQvLoadData::Options options, Notices& told);

}  // namespace tavlo
