/*
 * Answers the Open and Save dialogs from folder texts, the disk and the shared Options() record.
 * Opening hands the folder to a callback and may then store it as the start-up default. Saving
 * passes a chain of checks that ends at the first refusal and may create the folder on the way.
 * The default is written to and read from the same options file.
 */
#include "packages/PackageDialogRules.h"

#include <QFileInfo>

#include "common/FolderPath.h"
#include "common/PersonInterface.h"
#include "packages/Options.h"
#include "packages/PackageFolderText.h"
#include "storage/PackagePath.h"

namespace tavlo {

// Folders are compared as text, where letter case and surrounding blanks do not count, so an entry
// differing from the open folder only in these is left out too.
QStringList OpenChoices(const QStringList& recentFolders, const QString& openFolder) {
    QStringList choices;
    for (const QString& folder : recentFolders)
        if (!SameFolderText(folder, openFolder)) choices << folder;
    return choices;
}

Done SetDefaultStartupFolder(const QString& folder, const FileFaults& faults) {
    Options().sPathOfOpenDataBase = folder;
    // Write stores the whole record, so the import mode now in memory goes into the file as well.
    return Options().Write(DefaultOptionsFilePath(), faults);
}

Done OpenChosenPackage(const QString& folder, bool setDefault,
                       const std::function<void(const QString&)>& openPackage) {
    // The callback returns nothing, so the default is stored without knowing how the opening went.
    openPackage(folder);
    if (!setDefault) return {};
    return SetDefaultStartupFolder(folder);
}

bool SaveDefaultStartsTicked() {
    Options().Read(DefaultOptionsFilePath());
    const QString& folder = Options().sPathOfOpenDataBase;
    return folder.isEmpty() || IsProgramFolder(folder);
}

namespace {

// A folder the Save dialog names that is not there: made, with its parents, when the
// person agrees. False when it is not there afterwards; the person was told why.
bool OfferToCreateFolder(const QString& folder, PersonInterface& person) {
    const QString refusal = QStringLiteral("The folder [%1] cannot be created!\n").arg(folder);
    // The caller has already ruled out a directory, so whatever exists under this name is
    // something else.
    if (QFileInfo::exists(folder)) {
        person.Tell(refusal + folder + QStringLiteral(" is a file, not a folder"),
                    PersonInterface::Icon::Error);
        return false;
    }
    if (person.Ask(QStringLiteral("The folder [%1] does not exist. Create it?").arg(folder),
                   PersonInterface::Icon::Question, PersonInterface::Yes | PersonInterface::No,
                   PersonInterface::Yes) != PersonInterface::Yes)
        return false;
    const Done made = MakeFolderWithParents(folder);
    if (made) return true;
    person.Tell(refusal + made.Why().Text(), PersonInterface::Icon::Error);
    return false;
}

}  // namespace

SavePathVerdict CheckSavePath(const QString& folder, const QString& openFolder,
                              PersonInterface& person) {
    if (SameFolderText(folder, openFolder)) {
        person.Tell(QStringLiteral("Can not be the same as currently opened data-package path."),
                    PersonInterface::Icon::Error);
        return SavePathVerdict::SameAsCurrent;
    }
    // A blank path is Missing at once, with no offer to create it. A folder just created goes on
    // to the program folder check like one that was already there.
    if (!QFileInfo(folder).isDir() &&
        (folder.trimmed().isEmpty() || !OfferToCreateFolder(folder, person)))
        return SavePathVerdict::Missing;
    if (IsProgramFolder(folder)) {
        person.Tell(
            QStringLiteral("It is insecurity for Saving data to the application-setup path,because "
                           "the saved data-package may be deleted while uninstall.Please select a "
                           "path again."),
            PersonInterface::Icon::Error);
        return SavePathVerdict::ProgramFolder;
    }
    return SavePathVerdict::Accepted;
}

}  // namespace tavlo
