/*
 * Exports the chosen part of an open package into a target folder. The first step checks the
 * target and fills the selection tree; the run copies the linked files, which also repoints the
 * preview's links, and then saves that preview. Saving first would store the old paths.
 */
#include "exchange/Export.h"

#include <QDir>
#include <QFileInfo>

#include "common/PersonInterface.h"
#include "common/TQvProgressBar.h"
#include "exchange/SafeDestination.h"
#include "model/TreeUtilities.h"
#include "packages/OpenPackage.h"
#include "storage/SaveData.h"

namespace tavlo {

namespace {

// Canonical paths resolve links and "..", so two spellings of one folder match. A missing path
// resolves to empty text, so the caller first makes sure that the target exists.
bool SameFolder(const QString& a, const QString& b) {
    return !a.isEmpty() && !b.isEmpty() &&
           QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

}  // namespace

bool TQvExport::FirstStep() {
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
    // Works on a copy of the path, from which every colon is removed: "C:/a/b.txt" becomes
    // "C/a/b.txt" and so belongs at Files/C/a/b.txt under the target.
    QString path = files_.Of(fileNode).Path.trimmed();
    return files.Inside(PathParts(path.remove(u':')), why);
}

QString TQvExport::FilesFolder() const {
    return target_ + QStringLiteral("/Files");
}

bool TQvExport::WriteExportPackage() {
    BusyCursor busy;
    TQvSaveData save(preview_, target_,
                     TQvSaveData::Source(package_.Folder(), package_.Password(), nullptr));
    const bool written = save.WritePackage();
    TellAll(save.Told());
    return written;
}

QString TQvExport::NothingTakenText() const {
    return QStringLiteral("Please select exported node!");
}

int TQvExport::Run() {
    // One checker serves all nodes of the run. The lambda holds it by reference, which is valid
    // because CopyFiles uses the lambda only during the call.
    DestinationChecker files(FilesFolder());
    const int flag = CopyFiles(
        [&](const TNode* node, QString* why) { return ExportFilePath(node, files, why); });
    if (flag != kGoOn) return flag;
    if (!WriteExportPackage()) return kAborted;
    Person().Tell(
        Outcome(QStringLiteral("Exporting data has completed!")),
        leftOut_.isEmpty() ? PersonInterface::Icon::Information : PersonInterface::Icon::Warning);
    return kGoOn;
}

}  // namespace tavlo
