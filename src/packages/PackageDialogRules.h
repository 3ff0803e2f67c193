#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "common/AtomicFile.h"
#include "common/Outcome.h"

#include "storage/PackageFolderChooser.h"  // ChoosePackageFolder, for the dialogs

namespace tavlo {

class PersonInterface;

// What the Open and Save dialogs decide, apart from their widgets.

// The Open dialog's drop-down: the recent folders in their order, without the open
// package's.
QStringList OpenChoices(const QStringList& recentFolders, const QString& openFolder);

// Makes the folder the package opened at start-up and writes the options file; a file
// that cannot be written fails and keeps its previous content.
Done SetDefaultStartupFolder(const QString& folder, const FileFaults& faults = {});

// The Open dialog's OK with a checked package folder: opens it and, when asked, makes it
// the default at start-up even when opening it fails; fails when that cannot be written.
Done OpenChosenPackage(const QString& folder, bool setDefault,
                       const std::function<void(const QString&)>& openPackage);

// Whether the Save dialog's "Setting default Startup." starts ticked: the options are
// read again, and it is ticked when no default package other than the program folder is
// set.
bool SaveDefaultStartsTicked();

enum class SavePathVerdict { Accepted, SameAsCurrent, Missing, ProgramFolder };
// The Save dialog's OK checks, in order; the person is told why the open package's
// folder and the program folder cannot be chosen. A missing folder is offered to be
// made; Missing when the person declines or it cannot be made (and they are told why).
SavePathVerdict CheckSavePath(const QString& folder, const QString& openFolder,
                              PersonInterface& person);

}  // namespace tavlo
