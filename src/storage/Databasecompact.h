#pragma once

#include <QString>

#include "storage/StorageOptions.h"

namespace tavlo {

// What a run has rewritten since the package was opened, so that exit compacts only that.
struct WrittenDatabases {
    bool package = false;  // the open package was saved
    bool scratch = false;  // an export or import used the scratch database
};

// Compacts database files in place: a compacted copy replaces the file in one atomic
// step, keeping its password. A failure leaves the file as it was and tells no one.
class TCompactDatabase {
  public:
    // options: the key cost of an encrypted file, the faults the writes meet.
    explicit TCompactDatabase(StorageOptions options = {});
    virtual ~TCompactDatabase() = default;

    const QString& TempPrefix() const { return tempPrefix_; }

    // A plain file is compacted through <folder>/~TEMPCOMPACT<name>; an encrypted one in
    // memory, and then written back encrypted with the same key.
    bool CompactFile(const QString& file, const QString& password) const;

  private:
    StorageOptions options_;
    QString tempPrefix_;
};

// Compaction at exit: the scratch database when an export or import used it, the open
// package's Data.mdb and ~Data.mdb when it was saved and no other program holds it.
class TTavloCompactDatabase : public TCompactDatabase {
  public:
    TTavloCompactDatabase(const QString& packageFolder, const QString& password,
                          WrittenDatabases written, StorageOptions options = {});
    ~TTavloCompactDatabase() override;

    void Run() const;

  private:
    QString packageFolder_;
    QString password_;
    WrittenDatabases written_;
};

}  // namespace tavlo
