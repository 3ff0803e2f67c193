/*
 * Carries out OK in the options dialog by checking the typed path, comparing it with the stored
 * default and then writing the options, so a path that fails the check reaches neither the options
 * nor the file.
 */
#include "packages/OptionsDialogRules.h"

#include "common/Notice.h"
#include "common/PersonInterface.h"
#include "common/ProgramFolder.h"
#include "packages/PackageFolderText.h"
#include "storage/PackageFolderChooser.h"
#include "storage/PackagePath.h"

namespace tavlo {

bool AcceptOptions(QString& pathText, bool pathChanged, TQvOptions& options, const QString& iniPath,
                   PersonInterface& person, const FileFaults& faults) {
    pathText = pathText.trimmed();
    if (!pathText.isEmpty()) {
        if (const Outcome<QString> checked = CheckPackagePath(pathText, ProgramFolder());
            !checked) {
            TellWhy(person, checked.Why());
            // The chooser opens where the person was pointing.
            const QString chosen = ChoosePackageFolder(
                person, QStringLiteral("Please select a path to store:"), pathText);
            // An empty answer from the chooser keeps the typed text.
            if (!chosen.isEmpty()) pathText = chosen;
            return false;
        }
    }
    const QString previous = options.sPathOfOpenDataBase;
    // An empty box is stored as the program folder's path. If no default was set before, both
    // sides of the comparison below name that folder and no restart is asked for.
    const QString chosen = pathText.isEmpty() ? ProgramFolder() : pathText;
    // An edit that leaves the default naming the same folder leaves nothing to restart for.
    if (pathChanged && !SameFolderText(chosen, previous.isEmpty() ? ProgramFolder() : previous)) {
        options.changed = true;
        person.Tell(
            QStringLiteral("Restart the program to let the parameter setting become effective."),
            PersonInterface::Icon::Information);
    }
    options.sPathOfOpenDataBase = chosen;
    const Done written = options.Write(iniPath, faults);
    if (written) return true;
    // The file keeps the old default when writing fails, so the record in memory returns to it.
    options.sPathOfOpenDataBase = previous;
    TellIfFailed(person, written);
    return false;
}

}  // namespace tavlo
