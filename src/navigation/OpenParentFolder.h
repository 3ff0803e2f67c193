#pragma once

#include <QString>

#include "navigation/ShellOpen.h"

namespace tavlo {

// Finds the folder that holds a linked file, for Open Containing Folder.
class TOpenParentFolder {
  public:
    // The folder part of the path (before its last "/" or "\"; a root keeps its "/") when
    // that folder exists, else that folder with ")" appended when such a folder exists,
    // else nothing. A web address and a path without a folder part have none.
    void FindContainingFolder(const QString& path);

    bool Found() const { return found_; }
    // Empty when nothing was found.
    const QString& Folder() const { return folder_; }

  private:
    QString folder_;
    bool found_ = false;
};

// Whether Open Containing Folder applies to the path.
bool HasContainingFolder(const QString& path);
// Opens the folder that holds the path with the desktop; false when the path is empty,
// has no containing folder, or the desktop could not open it (failed is given why).
bool OpenContainingFolder(const QString& path, const TellFailure& failed);

}  // namespace tavlo
