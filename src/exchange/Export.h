#pragma once

#include <QString>

#include "exchange/ComInterface.h"

namespace tavlo {

class DestinationChecker;
class OpenPackage;

// Writes chosen nodes of the open package, with copies of the files and folders they
// link to, as a new data package into a target folder T: T/Tavlo holds the package (with
// the open package's password), T/Files the copies, and the exported links point at the
// copies that were made.
//
// Steps: 1 the target folder (SetTargetFolder, then Next); 2 the selection tree, a copy
// of the open tree with every node checked; 3 the preview; 4 the file tree, then the run.
class TQvExport : public TQvComInterface {
  public:
    TQvExport(OpenPackage& package, PersonInterface& person)
        : TQvComInterface(person), package_(package) {}

    // The wizard's path box.
    void SetTargetFolder(const QString& folder) { target_ = folder.trimmed(); }
    const QString& TargetFolder() const { return target_; }

    // Where the file-tree node's copy goes: T/Files followed by the linked path's parts
    // (a drive's ":" dropped), or why not when that would leave T/Files.
    Outcome<QString> ExportFilePath(const TNode* fileNode) const;
    // Writes the preview tree as the package in T/Tavlo; the save's warnings join told.
    Done WriteExportPackage(Notices& told);

  protected:
    // Checks the target and fills the selection tree.
    Done FirstStep(Notices& told) override;
    QString NothingTakenText() const override;
    // The target: the package goes into its Tavlo folder, the copies into Files.
    QString CopyBase() const override;
    // Copies the checked files, points the links at the copies and writes the package.
    Done Run(Notices& told) override;

  private:
    // The same, checked by a checker that serves a whole run.
    Outcome<QString> ExportFilePath(const TNode* fileNode, DestinationChecker& files) const;
    QString FilesFolder() const;
    // Whether the target may be written: an existing folder other than the open
    // package's and the program's, whose Tavlo and Files are no links.
    Done TargetAccepted() const;

    OpenPackage& package_;
    QString target_;
};

}  // namespace tavlo
