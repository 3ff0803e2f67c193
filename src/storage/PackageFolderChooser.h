#pragma once

#include <QString>

namespace tavlo {

// The package folder chooser: asks the person for a folder, titled title and opening at
// startFolder, until the chosen one holds a complete data package (each wrong choice is
// told by the data package path check) or the person cancels. The package folder, or
// empty text.
QString ChoosePackageFolder(const QString& title, const QString& startFolder);

}  // namespace tavlo
