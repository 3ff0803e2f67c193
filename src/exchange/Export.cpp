/*
 * Exports the chosen nodes in preview_ as a package below the target folder. TargetAccepted checks
 * the target twice, when FirstStep fills the selection tree and again when Run starts. Run then
 * hands CopyFiles a function that turns a file-tree node into a destination under Files, and saves
 * the preview afterwards. That order matters because CopyFiles changes the links in the same
 * preview_ that WriteExportPackage saves. Warnings gather in told along the way, and a failed step
 * ends the run before the closing message is added.
 */
#include "exchange/Export.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/FolderPath.h"
#include "common/PersonInterface.h"
#include "common/ProgramFolder.h"
#include "common/TQvProgressBar.h"
#include "exchange/SafeDestination.h"
#include "model/SubtreeCopies.h"
#include "packages/OpenPackage.h"
#include "storage/OperateInfo.h"
#include "storage/PackageLock.h"
#include "storage/PackagePath.h"
#include "storage/SaveData.h"

namespace tavlo {

namespace {

// The target's own folders for the package and the copies, in any case of their names,
// that are symbolic links: writing through one would write outside the target.
QStringList LinkedOwnFolders(const QString& target) {
    QStringList linked;
    const QDir folder(target);
    // QDir::System brings in links whose target is gone, which Qt would otherwise leave out. The
    // whole folder is read, since Tavlo and TAVLO may both be there where the file system tells
    // case apart.
    for (const QString& name :
         folder.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (name.compare(QStringLiteral("Tavlo"), Qt::CaseInsensitive) != 0 &&
            name.compare(QStringLiteral("Files"), Qt::CaseInsensitive) != 0)
            continue;
        struct stat info {};
        const QString path = folder.filePath(name);
        // lstat looks at the entry itself; stat would follow the link and report the folder behind
        // it.
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode))
            linked << path;
    }
    return linked;
}

}  // namespace

Done TQvExport::TargetAccepted() const {
    // Comes first, so that the comparisons and the listing below work on a folder that exists.
    if (target_.isEmpty() || !QFileInfo(target_).isDir())
        return Failure{QStringLiteral("Folder can't be found, please assign again!")};
    // Writing there would replace the open package by the part chosen from it.
    if (SameFolder(target_, package_.Folder()))
        return Failure{QStringLiteral("Please select a folder other than the open package's own "
                                      "folder."),
                       QStringLiteral("%1 holds the package being exported from.").arg(target_)};
    if (SameFolder(target_, ProgramFolder()))
        return Failure{
            QStringLiteral("It is insecurity for Saving data to the application-setup path,because "
                           "the saved data-package may be deleted while uninstall.Please select a "
                           "path again."),
            QStringLiteral("%1 is the program's folder.").arg(target_)};
    const QStringList linked = LinkedOwnFolders(target_);
    if (!linked.isEmpty())
        return Failure{
            QStringLiteral("Please select another folder: the package and its copies "
                           "are written only into real folders of %1.")
                .arg(target_),
            QStringLiteral("%1 is a symbolic link.").arg(linked.join(QStringLiteral(", ")))};
    return {};
}

Done TQvExport::FirstStep(Notices&) {
    if (Done accepted = TargetAccepted(); !accepted) return accepted;
    TQvProgressBar progress(person_);
    CopyTreeWithMarks(package_.Tree(), selection_, kChecked, progress);
    return {};
}

Outcome<QString> TQvExport::ExportFilePath(const TNode* fileNode) const {
    DestinationChecker files(FilesFolder());
    return ExportFilePath(fileNode, files);
}

Outcome<QString> TQvExport::ExportFilePath(const TNode* fileNode, DestinationChecker& files) const {
    // D:/plans/a.pdf becomes D/plans/a.pdf, so the drive turns into a plain folder name below
    // Files.
    QString path = files_.Of(fileNode).Path.trimmed();
    return files.Inside(PathParts(path.remove(u':')), files_.Of(fileNode).IsLink);
}

QString TQvExport::FilesFolder() const {
    return target_ + QStringLiteral("/Files");
}

QString TQvExport::CopyBase() const {
    return target_;
}

Done TQvExport::WriteExportPackage(Notices& told) {
    BusyCursor busy(person_);
    TQvSaveData save(preview_, target_,
                     TQvSaveData::Source(package_.Folder(), package_.Password(), nullptr));
    save.ShowsProgressTo(person_);
    // On failure FailureAmong moves the notices before the last into told and returns the last as
    // the failure; on success they all join told.
    if (!save.WritePackage()) return FailureAmong(save.Told(), told);
    told.insert(told.end(), save.Told().begin(), save.Told().end());
    return {};
}

QString TQvExport::NothingTakenText() const {
    return QStringLiteral("Please select exported node!");
}

Done TQvExport::Run(Notices& told) {
    // Links may have been planted in the target since it was chosen.
    if (Done accepted = TargetAccepted(); !accepted) return accepted;
    // One checker lives through the whole copy, as the function given to CopyFiles holds it by
    // reference.
    DestinationChecker files(FilesFolder());
    if (Done copied =
            CopyFiles([&](const TNode* node) { return ExportFilePath(node, files); }, told);
        !copied)
        return copied;
    if (Done written = WriteExportPackage(told); !written) return written;
    // Added last, once the copying and the save have succeeded; anything in leftOut_ turns the
    // message into a warning.
    told.push_back(
        {leftOut_.isEmpty() ? PersonInterface::Icon::Information : PersonInterface::Icon::Warning,
         ClosingText(QStringLiteral("Exporting data has completed!"))});
    return {};
}

}  // namespace tavlo
