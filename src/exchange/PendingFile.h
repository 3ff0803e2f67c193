#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QString>

#include "common/Outcome.h"

namespace tavlo {

// How pending files are made. By default the best way the system offers; a test makes
// them as a system that offers less would: one where linking a file straight from its
// descriptor takes a privilege the program lacks, or a file system without O_TMPFILE.
enum class PendingFileLimit { None, NoLinkFromDescriptor, NoUnnamedFiles };

// The way the pending files of one piece of work are made, shared by them so the first
// learns it for the others: where linking a file straight from its descriptor is refused
// (it takes a privilege on many systems), the later ones are linked through /proc at once.
class PendingFileWay {
  public:
    explicit PendingFileWay(PendingFileLimit limit = PendingFileLimit::None)
        : unnamed_(limit != PendingFileLimit::NoUnnamedFiles),
          fromDescriptor_(limit == PendingFileLimit::None) {}

    // Whether files may be made without a name where the file system allows.
    bool Unnamed() const { return unnamed_; }
    // Whether a file without a name is first tried to be linked in from its descriptor.
    bool LinksFromDescriptor() const { return fromDescriptor_; }
    void DescriptorLinkRefused() { fromDescriptor_ = false; }

  private:
    bool unnamed_;
    bool fromDescriptor_;
};

// A file being written that takes its name only when it is complete, so nothing ever
// stands half written under that name. Where the file system allows, the file has no
// name at all until then (O_TMPFILE) and is linked in at the end; a file that is given up
// then simply vanishes. Elsewhere it is written under a free temporary name beside its
// destination and renamed. Destroying a file not put in place removes it.
class PendingFile {
  public:
    // A file for name in the folder open as folderFd (folderPath is its path), with the
    // rights mode, made the way given (which must outlive it); the system's error as the
    // cause when it cannot be made. replace: the file may take the place of one already
    // there.
    static Outcome<PendingFile> Make(int folderFd, const QString& folderPath, const QString& name,
                                     mode_t mode, bool replace, PendingFileWay& way);
    ~PendingFile();
    PendingFile(PendingFile&& other) noexcept;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    PendingFile& operator=(PendingFile&&) = delete;

    // The descriptor to write to.
    int Fd() const { return fd_; }
    // Gives the file its name, or the system's error as the cause. Without replace, a
    // file that appeared under the name meanwhile is kept and the call fails (EEXIST).
    Done PutInPlace();

  private:
    PendingFile(int folderFd, const QString& folderPath, const QString& name, bool replace,
                PendingFileWay& way);
    // Makes the file; 0, or the system's error.
    int Open(mode_t mode);
    int CloseKeepingError();

    int folderFd_;
    QString folderPath_;
    QString name_;
    QString temporary_;  // empty while the file has no name
    bool replace_;
    PendingFileWay& way_;
    int fd_ = -1;
    bool placed_ = false;
};

// A free name beside destination, created as an empty private file open as fd; empty text
// (fd -1, errno set) when none could be made.
QString TemporaryBeside(const QString& destination, int& fd);

}  // namespace tavlo
