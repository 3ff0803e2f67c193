#pragma once

#include <QByteArray>
#include <QString>

namespace tavlo {

// A file opened for reading only when it is a regular file (or a symbolic link to one).
// The open never blocks, so a FIFO put in its place cannot stall the program, and the
// opened descriptor is checked, not the name, so a device or FIFO swapped in after a
// look at the folder is refused all the same; a device is not even opened when it is
// there from the start. Every error names the file.
class RegularFile {
  public:
    explicit RegularFile(const QString& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // Nothing at the path (not even a dangling symbolic link's target).
    bool Missing() const { return missing_; }
    // The size when opened.
    qint64 Size() const { return size_; }

    // False, with the reason, when the file holds more than maxSize bytes.
    bool FitsIn(qint64 maxSize);
    // Appends up to length more bytes, fewer at the end of the file.
    bool Read(qint64 length, QByteArray& into);
    // Appends the rest of the file; fails when the file has grown past maxSize bytes.
    bool ReadRest(qint64 maxSize, QByteArray& into);

    const QString& Error() const { return error_; }

  private:
    bool Fail(const QString& text);
    bool FailWith(const char* what, int err);
    bool TooLarge(qint64 maxSize);

    QString path_;
    int fd_ = -1;
    qint64 size_ = 0;
    qint64 position_ = 0;
    bool missing_ = false;
    QString error_;
};

}  // namespace tavlo
