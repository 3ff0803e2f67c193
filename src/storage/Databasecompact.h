#pragma once

#include <QString>

namespace tavlo {

// What this run has rewritten, so that exit compacts only that. Both start clear; opening
// a package clears both.
bool PackageSaved();
void SetPackageSaved(bool saved);
bool ScratchUsed();
void SetScratchUsed(bool used);

// Compacts database files in place: a compacted copy replaces the file in one atomic
// step, keeping its password. A failure leaves the file as it was and tells no one.
class TCompactDatabase {
  public:
    TCompactDatabase();
    virtual ~TCompactDatabase() = default;

    const QString& TempPrefix() const { return tempPrefix_; }

    // A plain file is compacted through <folder>/~TEMPCOMPACT<name>; an encrypted one in
    // memory, and then written back encrypted with the same key.
    bool CompactFile(const QString& file, const QString& password) const;

  private:
    QString tempPrefix_;
};

// Compaction at exit: the scratch database when an export or import used it, the open
// package's Data.mdb and ~Data.mdb when it was saved and no other program holds it.
class TTavloCompactDatabase : public TCompactDatabase {
  public:
    TTavloCompactDatabase(const QString& packageFolder, const QString& password);
    ~TTavloCompactDatabase() override;

    void Run() const;

  private:
    QString packageFolder_;
    QString password_;
};

}  // namespace tavlo
