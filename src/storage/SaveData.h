#pragma once

#include <QString>

#include "model/NodeTree.h"
#include "storage/SaveCommit.h"

namespace tavlo {

// Writes the main tree into a data package folder: every link into table Data of
// Data.mdb, the outline into TData.fam, and operateinfo with the histories. Saving in
// place keeps the previous Data.mdb and TData.fam as ~Data.mdb and ~TData.fam.
//
// The three files change together or not at all: each is written complete beside its
// target first, and only then are they put in place (see SaveCommit). A failure leaves
// the package as it was and says "Data Save Erro!".
class TQvSaveData {
  public:
    TQvSaveData(TNodeTree& tree, const QString& targetFolder);

    // After a load that fell back to the backups the main files may be damaged: the
    // save then replaces them and leaves the good backups as they are.
    void KeepBackups(bool keep) { keepBackups_ = keep; }

    // True when the whole package was written.
    bool WritePackage();

  private:
    bool SaveLinks(SaveCommit& commit);
    bool SaveOutline(SaveCommit& commit);
    bool SaveOperateInfo(SaveCommit& commit);
    bool HasDatabaseToStartFrom(bool inPlace) const;
    QString FileName(const QString& name) const;

    TNodeTree& tree_;
    QString targetFolder_;
    QString dataFolder_;
    bool keepBackups_ = false;
    QString error_;
};

}  // namespace tavlo
