#pragma once

#include <sqlite3.h>
#include <QAnyStringView>
#include <QString>
#include <memory>
#include <optional>

#include "common/AtomicFile.h"
#include "storage/StorageOptions.h"

namespace tavlo {

class RowInserter;

// Writes a complete new Data.mdb (table Data and its rows) that replaces the target in
// one atomic step when finished. Until then the old file stays untouched, so a failed or
// killed save leaves it whole. Without a password the database is built in a temporary
// file beside the target; with one it is built in memory and only written encrypted.
class TQvDatabaseBuilder {
  public:
    // options: the key cost of an encrypted file, the faults the writes meet.
    explicit TQvDatabaseBuilder(StorageOptions options = {});
    ~TQvDatabaseBuilder();  // abandons an unfinished database
    TQvDatabaseBuilder(const TQvDatabaseBuilder&) = delete;
    TQvDatabaseBuilder& operator=(const TQvDatabaseBuilder&) = delete;

    // password: as for OpenConnection (none given: the current one for Data.mdb). mode:
    // whose rights the new file takes; an encrypted one is private when new.
    bool Begin(const QString& target, const std::optional<QString>& password = std::nullopt,
               FileMode mode = {});
    bool Add(qint64 nodeAbsoluteIndex, qint64 fileIndex, QAnyStringView fileDepositary,
             QAnyStringView fPlaceName, QAnyStringView fileDescription);
    // Puts the new database in place of the target. False leaves the target as it was.
    bool Finish();

    const QString& ErrorText() const { return error_; }

  private:
    bool Fail(const QString& text);
    bool FailSqlite();
    void Abandon();
    bool WriteEncrypted();

    StorageOptions options_;
    QString target_;
    QString password_;
    FileMode mode_;
    std::unique_ptr<AtomicFileWriter> file_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<RowInserter> inserter_;  // stores the rows on a thread of its own
    QString error_;
};

}  // namespace tavlo
