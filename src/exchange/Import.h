#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "exchange/ComInterface.h"
#include "packages/PackageHost.h"

namespace tavlo {

class DestinationChecker;
class OpenPackage;

// Import modes of the options.
enum ImportMode : quint8 {
    kImportToRoot = 0,
    kImportToSelected = 1,
    kImportToCorrespondingLocation = 2,
};

// Brings chosen nodes of another data package into the open one: the chosen files and
// folders are copied into the open package's folder, the imported links point at the
// copies that were made, and the nodes join the open tree as the import mode says.
//
// Steps: 1 the other package's folder (SetSourceFolder, then Next: path check, log-on,
// read, every node unchecked); 2 the selection tree; 3 the preview; 4 the file tree,
// then the run.
class TQvImport : public TQvComInterface {
  public:
    // Logs on to the package in a folder (the window's dialog, tavlo-cli's password
    // line): whether it opened and with which password.
    using LogOn = std::function<LogOnAnswer(const QString& packageFolder)>;

    TQvImport(OpenPackage& package, quint8 mode, LogOn logOn, PersonInterface& person);

    void SetSourceFolder(const QString& folder) { sourcePath_ = folder.trimmed(); }
    const QString& SourcePath() const { return sourcePath_; }
    // Called right after nodes were merged: the undo journal's absolute indices no
    // longer fit the tree, so its owner clears it.
    void SetAfterMerge(std::function<void()> afterMerge) { afterMerge_ = std::move(afterMerge); }

    void Back() override;

    // Where the file-tree node's copy goes: the open package's folder followed by the
    // node's path in the file tree, or why not when that would leave the folder or enter
    // its data folder.
    Outcome<QString> ImportFilePath(const TNode* fileNode) const;

  protected:
    // Checks the folder, logs on and reads the package into the selection tree; the
    // read's warnings join told.
    Done FirstStep(Notices& told) override;
    QString NothingTakenText() const override;
    // The open package's folder.
    QString CopyBase() const override;
    // Copies the checked files, points the links at the copies and merges.
    Done Run(Notices& told) override;

  private:
    // The same, checked by a checker that serves a whole run.
    Outcome<QString> ImportFilePath(const TNode* fileNode, DestinationChecker& folder) const;
    bool NeedsPackageFolder() const;
    // Adds the preview to the open tree by the mode; returns how many nodes it added.
    int Merge();
    // The node paths, in the package read, of the parents of the preview's top-level
    // nodes ("" for the top level).
    QStringList PreviewRootParents() const;

    OpenPackage& package_;
    quint8 mode_;
    LogOn logOn_;
    QString sourcePath_;
    std::function<void()> afterMerge_;
};

}  // namespace tavlo
