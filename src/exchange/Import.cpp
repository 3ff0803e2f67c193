#include "exchange/Import.h"

#include <QFileInfo>

#include "common/Notice.h"
#include "common/PersonInterface.h"
#include "exchange/ImportMerge.h"
#include "exchange/SafeDestination.h"
#include "model/TreeUtilities.h"
#include "packages/OpenPackage.h"
#include "storage/LoadData.h"
#include "storage/PackagePath.h"
#include "storage/PasswordText.h"

namespace tavlo {

TQvImport::TQvImport(OpenPackage& package, quint8 mode, LogOn logOn)
    : package_(package), mode_(mode), logOn_(std::move(logOn)) {}

void TQvImport::Back() {
    if (Step() == 1) selection_.Clear();
    TQvComInterface::Back();
}

bool TQvImport::FirstStep() {
    if (sourcePath_.isEmpty() || !QFileInfo(sourcePath_).isDir()) {
        Person().Tell(QStringLiteral("Folder can't be found, please assign again!"),
                      PersonInterface::Icon::Error);
        return false;
    }
    const auto checked = CheckPackagePath(sourcePath_, package_.Folder());
    if (!checked) {
        TellFailure(checked.Why());
        return false;
    }
    const QString folder = *checked;
    sourcePath_ = folder;
    LogOnAnswer answer = logOn_(folder);
    if (answer.status == kLoginGivenUp) return false;
    TQvLoadData::Options options;
    options.stateIndex = kUnchecked;
    options.createSpecialNodes = false;
    options.recoverInterruptedSave = false;  // the other package is only read
    options.person = &Person();
    TQvLoadData load(selection_, folder, answer.password, std::move(options));
    WipePassword(answer.password);
    const bool loaded = load.LoadPackage() != TQvLoadData::Outcome::Failed;
    TellAll(load.Told());
    if (!loaded) {
        selection_.Clear();
        return false;
    }
    load.RemoveSpecialNodes();
    selection_.SortAll();
    return true;
}

QString TQvImport::ImportFilePath(const TNode* fileNode, QString* why) const {
    DestinationChecker folder(package_.Folder());
    return ImportFilePath(fileNode, folder, why);
}

QString TQvImport::ImportFilePath(const TNode* fileNode, DestinationChecker& folder,
                                  QString* why) const {
    QStringList parts;
    // The root is never copied, so what was found in it lands as if it were the package
    // folder.
    for (const TNode* node = fileNode; node; node = node->Parent())
        if (!IsDriveRoot(files_.Of(node).Path)) parts.prepend(node->Text());
    if (!parts.isEmpty() &&
        parts.first().compare(QStringLiteral("Tavlo"), Qt::CaseInsensitive) == 0) {
        if (why) *why = QStringLiteral("it would land in the package's own Tavlo folder");
        return {};
    }
    return folder.Inside(parts, why, files_.Of(fileNode).IsLink);
}

bool TQvImport::NeedsPackageFolder() const {
    const TNodeTree& files = files_.Tree();
    for (int i = 0; i < files.Count(); ++i)
        if (files.NodeAt(i)->StateIndex() == kChecked) return package_.Folder().isEmpty();
    return false;
}

QString TQvImport::NothingTakenText() const {
    return QStringLiteral("please select imported node!");
}

int TQvImport::Run() {
    if (NeedsPackageFolder()) {
        Person().Tell(QStringLiteral("The open package has not been saved yet, so it has no "
                                     "folder to copy the imported files into.\nPlease save it "
                                     "first, then import."),
                      PersonInterface::Icon::Warning);
        return kAborted;
    }
    DestinationChecker folder(package_.Folder());
    const int flag = CopyFiles(
        [&](const TNode* node, QString* why) { return ImportFilePath(node, folder, why); });
    if (flag != kGoOn) return flag;
    const int added = Merge();
    if (afterMerge_) afterMerge_();
    package_.SetModified(true);
    QString headline = QStringLiteral("Importing data has completed!");
    if (added == 0)
        headline +=
            QStringLiteral("\nNothing was added: every chosen node is in the tree already.");
    TellOutcome(Outcome(headline), added > 0 && leftOut_.isEmpty()
                                       ? PersonInterface::Icon::Information
                                       : PersonInterface::Icon::Warning);
    return kGoOn;
}

QString TQvImport::CopyBase() const {
    return package_.Folder();
}

int TQvImport::Merge() {
    TNodeTree& main = package_.Tree();
    switch (mode_) {
        case kImportToSelected:
            return MergeToSelected(preview_, main);
        case kImportToCorrespondingLocation:
            return MergeToCorrespondingLocation(preview_, PreviewRootParents(), main);
        default:
            return MergeToRoot(preview_, main);
    }
}

QStringList TQvImport::PreviewRootParents() const {
    // The preview's top-level nodes are the taken nodes whose parents are not taken,
    // in pre-order (building the preview took the parents it had to).
    QStringList parents;
    for (int i = 0; i < selection_.Count(); ++i) {
        const TNode* node = selection_.NodeAt(i);
        if (IsTaken(node) && !(node->Parent() && IsTaken(node->Parent())))
            parents << NodePath(node->Parent());
    }
    return parents;
}

}  // namespace tavlo
