#pragma once

#include <sqlite3.h>
#include <QByteArrayView>
#include <QString>
#include <memory>

#include "storage/StorageOptions.h"

namespace tavlo {

class DatabaseKey;
class RegularFile;

// Why a database file could not be opened.
enum class OpenError {
    None,
    MissingFile,    // no file at that path
    Damaged,        // not a database, truncated, changed or unreadable as one
    NeedsPassword,  // encrypted, and no password was given
    WrongPassword,  // encrypted with another password
    IoError,        // the file exists but cannot be read or locked
};

// Whether a connection may change its file. ReadOnly is for commands that only read.
enum class Access { ReadWrite, ReadOnly };

// One open database file. A plain file is a SQLite file used in place. An encrypted file
// is decrypted into memory and only ever written back encrypted (Commit, Persist): no
// plaintext of it touches the disk.
class TQvConnection {
  public:
    // options: the key cost and the size limit of an encrypted file, the faults its
    // writes meet.
    explicit TQvConnection(StorageOptions options = {});
    ~TQvConnection();
    TQvConnection(const TQvConnection&) = delete;
    TQvConnection& operator=(const TQvConnection&) = delete;

    // password: the one to use (see ResolvePassword); plain files ignore it. exclusive:
    // a plain file stays locked against every other connection until closed. Only a
    // regular file is opened (a symbolic link to one too).
    bool Open(const QString& path, const QString& password, bool exclusive = false);
    // Opens for reading only: nothing changes the file, not even the rollback of the
    // journal an interrupted write left, which then stops the reading instead; nothing is
    // created beside it either, so a file with a write-ahead log is read from a copy in
    // memory that holds the log's committed transactions.
    bool OpenReadOnly(const QString& path, const QString& password);
    // Opens a plain database image in memory, as an encrypted file's image is opened.
    bool OpenImage(QByteArrayView image);
    void Close();

    bool IsOpen() const { return db_ != nullptr; }
    bool IsEncrypted() const { return key_ != nullptr; }
    const QString& Path() const { return path_; }
    const QString& Password() const { return password_; }
    sqlite3* Handle() const { return db_; }

    OpenError Error() const { return error_; }
    const QString& ErrorText() const { return errorText_; }

    bool BeginTransaction();
    // Commits; an encrypted database is then written back.
    bool Commit();
    bool Rollback();
    bool InTransaction() const;

    // Writes an encrypted database back to its file atomically; plain files need nothing.
    bool Persist();
    // Rewrites the file encrypted with a new password, or plain when it is empty, in one
    // atomic step, and closes the connection. False leaves the file as it was.
    bool SaveWithPassword(const QString& newPassword);

  private:
    bool Fail(OpenError error, const QString& text);
    // Fails with what an SQLite result code means.
    bool FailWithCode(int rc, const QString& text);
    bool Start(const QString& path);
    bool OpenFile(const QString& path, const QString& password, Access access, bool exclusive);
    bool OpenPlain(bool exclusive);
    bool CheckCompanionFiles();
    bool OpenLoggedCopy(RegularFile& file, QByteArray image, const QString& logPath);
    bool OpenEncrypted(QByteArrayView file, const QString& password);
    bool AdoptCopy(QByteArrayView image);
    bool AdoptImage(unsigned char* image, qsizetype size);
    bool CheckSchema();
    bool WriteImage(const QString& newPassword);

    sqlite3* db_ = nullptr;
    QString path_;
    QString password_;
    std::unique_ptr<DatabaseKey> key_;
    StorageOptions options_;
    bool readOnly_ = false;
    OpenError error_ = OpenError::None;
    QString errorText_;
};

}  // namespace tavlo
