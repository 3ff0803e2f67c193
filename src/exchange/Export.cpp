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
#include "model/TreeUtilities.h"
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
    for (const QString& name :
         folder.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (name.compare(QStringLiteral("Tavlo"), Qt::CaseInsensitive) != 0 &&
            name.compare(QStringLiteral("Files"), Qt::CaseInsensitive) != 0)
            continue;
        struct stat info {};
        const QString path = folder.filePath(name);
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode))
            linked << path;
    }
    return linked;
}

}  // namespace

bool TQvExport::TargetAccepted() const {
    if (target_.isEmpty() || !QFileInfo(target_).isDir()) {
        Person().Tell(QStringLiteral("Folder can't be found, please assign again!"),
                      PersonInterface::Icon::Error);
        return false;
    }
    // Writing there would replace the open package by the part chosen from it.
    if (SameFolder(target_, package_.Folder())) {
        Person().Tell(QStringLiteral("Please select a folder other than the open package's own "
                                     "folder.\n%1 holds the package being exported from.")
                          .arg(target_),
                      PersonInterface::Icon::Error);
        return false;
    }
    if (SameFolder(target_, ProgramFolder())) {
        Person().Tell(
            QStringLiteral("It is insecurity for Saving data to the application-setup path,because "
                           "the saved data-package may be deleted while uninstall.Please select a "
                           "path again.\n%1 is the program's folder.")
                .arg(target_),
            PersonInterface::Icon::Error);
        return false;
    }
    const QStringList linked = LinkedOwnFolders(target_);
    if (!linked.isEmpty()) {
        Person().Tell(QStringLiteral("Please select another folder: the package and its copies "
                                     "are written only into real folders of %1.\n%2 is a "
                                     "symbolic link.")
                          .arg(target_, linked.join(QStringLiteral(", "))),
                      PersonInterface::Icon::Error);
        return false;
    }
    return true;
}

bool TQvExport::FirstStep() {
    if (!TargetAccepted()) return false;
    TQvProgressBar progress;
    CopyTreeWithMarks(package_.Tree(), selection_, kChecked, progress);
    return true;
}

QString TQvExport::ExportFilePath(const TNode* fileNode, QString* why) const {
    DestinationChecker files(FilesFolder());
    return ExportFilePath(fileNode, files, why);
}

QString TQvExport::ExportFilePath(const TNode* fileNode, DestinationChecker& files,
                                  QString* why) const {
    QString path = files_.Of(fileNode).Path.trimmed();
    return files.Inside(PathParts(path.remove(u':')), why, files_.Of(fileNode).IsLink);
}

QString TQvExport::FilesFolder() const {
    return target_ + QStringLiteral("/Files");
}

QString TQvExport::CopyBase() const {
    return target_;
}

bool TQvExport::WriteExportPackage() {
    BusyCursor busy;
    TQvSaveData save(preview_, target_,
                     TQvSaveData::Source(package_.Folder(), package_.Password(), nullptr));
    save.ShowsProgressTo(Person());
    const bool written = save.WritePackage();
    TellAll(save.Told());
    return written;
}

QString TQvExport::NothingTakenText() const {
    return QStringLiteral("Please select exported node!");
}

int TQvExport::Run() {
    // Links may have been planted in the target since it was chosen.
    if (!TargetAccepted()) return kAborted;
    DestinationChecker files(FilesFolder());
    const int flag = CopyFiles(
        [&](const TNode* node, QString* why) { return ExportFilePath(node, files, why); });
    if (flag != kGoOn) return flag;
    if (!WriteExportPackage()) return kAborted;
    TellOutcome(
        Outcome(QStringLiteral("Exporting data has completed!")),
        leftOut_.isEmpty() ? PersonInterface::Icon::Information : PersonInterface::Icon::Warning);
    return kGoOn;
}

}  // namespace tavlo
