/*
 * Brings nodes and their linked files from another package folder into the open package. FirstStep
 * loads that package into selection_; once the choice has become preview_ and the file tree, Run
 * copies the checked files and only then merges the nodes, so a failed copy returns before the
 * merge. mode_ picks where the nodes go, and ImportFilePath decides where each file lands.
 */
#include "exchange/Import.h"

#include <QFileInfo>

#include "common/Notice.h"
#include "common/PersonInterface.h"
#include "exchange/ImportMerge.h"
#include "exchange/SafeDestination.h"
#include "model/CheckMarks.h"
#include "model/NodePaths.h"
#include "packages/OpenPackage.h"
#include "storage/LoadData.h"
#include "storage/PackagePath.h"
#include "storage/PasswordText.h"

namespace tavlo {

TQvImport::TQvImport(OpenPackage& package, quint8 mode, LogOn logOn, PersonInterface& person)
    : TQvComInterface(person), package_(package), mode_(mode), logOn_(std::move(logOn)) {}

void TQvImport::Back() {
    // Drops the nodes FirstStep loaded, as the source folder may be chosen anew.
    if (Step() == 1) selection_.Clear();
    TQvComInterface::Back();
}

Done TQvImport::FirstStep(Notices& told) {
    if (sourcePath_.isEmpty() || !QFileInfo(sourcePath_).isDir())
        return Failure{QStringLiteral("Folder can't be found, please assign again!")};
    const Outcome<QString> checked = CheckPackagePath(sourcePath_, package_.Folder());
    if (!checked) return checked.Why();
    const QString folder = *checked;
    // From here on the path in the form the check gave back is used, also when the person tries
    // again.
    sourcePath_ = folder;
    LogOnAnswer answer = logOn_(folder);
    // The person gave up the login, so the failure carries no text.
    if (answer.status == kLoginGivenUp) return Failure{};
    TQvLoadData::Options options;
    // Nodes arrive unchecked: what is imported is what the person then checks.
    options.stateIndex = kUnchecked;
    options.createSpecialNodes = false;
    options.recoverInterruptedSave = false;  // the other package is only read
    options.person = &person_;
    TQvLoadData load(selection_, folder, answer.password, std::move(options));
    // Done before loading starts, so that neither return below leaves the password in answer.
    WipePassword(answer.password);
    if (load.LoadPackage() == TQvLoadData::Outcome::Failed) {
        // A load that failed midway may have added nodes already; they must not mix with those of
        // the next attempt.
        selection_.Clear();
        return FailureAmong(load.Told(), told);
    }
    told.insert(told.end(), load.Told().begin(), load.Told().end());
    load.RemoveSpecialNodes();
    selection_.SortAll();
    return {};
}

Outcome<QString> TQvImport::ImportFilePath(const TNode* fileNode) const {
    // For a single question; Run instead shares one checker among all the files it copies.
    DestinationChecker folder(package_.Folder());
    return ImportFilePath(fileNode, folder);
}

Outcome<QString> TQvImport::ImportFilePath(const TNode* fileNode,
                                           DestinationChecker& folder) const {
    // Filled from the node upwards, each name put in front: a.txt in Docs under the root / gives
    // Docs, a.txt. For a root node itself it stays empty.
    QStringList parts;
    // The root is never copied, so what was found in it lands as if it were the package
    // folder.
    for (const TNode* node = fileNode; node; node = node->Parent())
        if (!IsDriveRoot(files_.Of(node).Path)) parts.prepend(node->Text());
    // Only the first part counts, so Docs/Tavlo is allowed. Case is ignored because tavlo and
    // Tavlo are one folder on some file systems.
    if (!parts.isEmpty() &&
        parts.first().compare(QStringLiteral("Tavlo"), Qt::CaseInsensitive) == 0)
        return Failure{{}, QStringLiteral("it would land in the package's own Tavlo folder")};
    return folder.Inside(parts, files_.Of(fileNode).IsLink);
}

// The first checked node settles it. With no file checked, nodes can be imported even into a
// package that has no folder yet.
bool TQvImport::NeedsPackageFolder() const {
    const TNodeTree& files = files_.Tree();
    for (int i = 0; i < files.Count(); ++i)
        if (files.NodeAt(i)->StateIndex() == kChecked) return package_.Folder().isEmpty();
    return false;
}

QString TQvImport::NothingTakenText() const {
    return QStringLiteral("please select imported node!");
}

Done TQvImport::Run(Notices& told) {
    if (NeedsPackageFolder())
        return Failure{QStringLiteral("The open package has not been saved yet, so it has no "
                                      "folder to copy the imported files into."),
                       QStringLiteral("Please save it first, then import."),
                       PersonInterface::Icon::Warning};
    DestinationChecker folder(package_.Folder());
    // The destination of each node is worked out through this callback, all with the same checker.
    if (Done copied =
            CopyFiles([&](const TNode* node) { return ImportFilePath(node, folder); }, told);
        !copied)
        return copied;
    const int added = Merge();
    if (afterMerge_) afterMerge_();
    package_.SetModified(true);
    QString headline = QStringLiteral("Importing data has completed!");
    // Adding nothing still counts as success, but it is told with the warning icon, as are files
    // left out.
    if (added == 0)
        headline +=
            QStringLiteral("\nNothing was added: every chosen node is in the tree already.");
    told.push_back({added > 0 && leftOut_.isEmpty() ? PersonInterface::Icon::Information
                                                    : PersonInterface::Icon::Warning,
                    ClosingText(headline)});
    return {};
}

// The same folder the destination checkers are built on, so the destinations and the base of the
// copy agree.
QString TQvImport::CopyBase() const {
    return package_.Folder();
}

int TQvImport::Merge() {
    TNodeTree& main = package_.Tree();
    Merged merged;
    switch (mode_) {
        case kImportToSelected:
            merged = MergeToSelected(preview_, package_.Selected(), main);
            break;
        case kImportToCorrespondingLocation:
            merged = MergeToCorrespondingLocation(preview_, PreviewRootParents(), main);
            break;
        // Any other mode value also ends up here, at the top level.
        default:
            merged = MergeToRoot(preview_, main);
            break;
    }
    // The last copy is selected, for the window to show once the import is done.
    if (merged.lastCopy) package_.Select(merged.lastCopy);
    return merged.added;
}

// Gives one path for each top-level preview node, in the same order, so the merge can pair them
// up.
QStringList TQvImport::PreviewRootParents() const {
    // The preview's top-level nodes are the taken nodes whose parents are not taken,
    // in pre-order (building the preview took the parents it had to).
    QStringList parents;
    for (int i = 0; i < selection_.Count(); ++i) {
        const TNode* node = selection_.NodeAt(i);
        // With A not taken, B taken below it and C taken below B, only B counts and the path of A
        // is listed. Two taken siblings list their parent twice, which keeps the pairing.
        if (IsTaken(node) && !(node->Parent() && IsTaken(node->Parent())))
            parents << NodePath(node->Parent());
    }
    return parents;
}

}  // namespace tavlo
