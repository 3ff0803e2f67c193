#pragma once

#include <QString>

#include "common/Notice.h"
#include "packages/PackageFileStamp.h"
#include "packages/PackageQuestions.h"
#include "storage/LoadData.h"

namespace tavlo {

// Keeps a save in place from replacing what the program never had: a package that
// another program wrote after the program read (or last saved) it, and the parts of the
// package that its load could not read. Either way the save's caller is asked first.
class SaveInPlaceGuard {
  public:
    // Watches the load's question about the backups, to learn what the load left out.
    void WatchLoad(TQvLoadData::Options& options);
    // Takes what the load found: the package files as they were before the read or, when
    // no other program could write them meanwhile, after it; and what it left out.
    void Loaded(bool failed, const Notices& told, PackageFileStamp stamp);
    // The package in folder, as it is on disk now, is what the program holds.
    void Matches(const QString& folder);
    // The package was written whole into folder: it matches, and nothing is left out.
    void Saved(const QString& folder);
    // Whether the package in folder is on disk what the program holds.
    bool Unchanged(const QString& folder) const;

    // Whether the load left part of the package out, so that its files, which may hold
    // what is missing, must be kept aside and not become the backups.
    bool LeftOut() const { return !notLoaded_.isEmpty(); }
    // Whether saving into folder, the package's own, may go on: asks agree when the
    // package changed on disk since, and when its load left part of it out.
    bool MaySave(const QString& folder, const PackageDecision& agree) const;

  private:
    PackageFileStamp known_;
    QString notLoaded_;     // what the load left out, for the question; empty when nothing
    QString outlineFault_;  // why the outline could not be read, when the person was asked
    bool backupsDeclined_ = false;
};

}  // namespace tavlo
