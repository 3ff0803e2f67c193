#pragma once

#include <QString>

#include "model/NodeTree.h"
#include "storage/LoadData.h"

namespace tavlo::cli {

// A package loaded as the main window loads it: the path check with its messages, then
// the loader into an empty tree, which guarantees the special nodes.
struct LoadedPackage {
    QString folder;  // as checked; empty when the check failed
    TNodeTree tree;
    TNode* recycleBin = nullptr;
    TNode* bookmark = nullptr;
    qint64 links = 0;  // the link records of the tree as loaded
    TQvLoadData::Outcome outcome = TQvLoadData::Outcome::Failed;

    // forWriting: finish an interrupted save first (the package will be written anyway).
    bool Load(const QString& path, bool forWriting);
};

}  // namespace tavlo::cli
