#pragma once

#include <QString>

#include "common/PersonInterface.h"

namespace tavlo {

// The package folder chooser: asks the person for a folder, titled title and opening at
// startFolder, until the chosen one holds a complete data package (each wrong choice is
// told what the data package path check found) or the person cancels. The package
// folder, or empty text.
QString ChoosePackageFolder(PersonInterface& person, const QString& title,
                            const QString& startFolder);

}  // namespace tavlo
