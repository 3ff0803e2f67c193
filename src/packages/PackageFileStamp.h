#pragma once

#include <QByteArray>
#include <QString>

namespace tavlo {

// What a package's Data.mdb and TData.fam are on disk: for each its device, inode, size
// and change and modification times to the nanosecond, or that it is missing. Taken when
// the package is read or written, it tells later whether another program has written
// the package since: every save puts new files in place, so even one that writes the
// same bytes within the same clock tick shows.
class PackageFileStamp {
  public:
    static PackageFileStamp Of(const QString& packageFolder);

    bool operator==(const PackageFileStamp& other) const = default;

  private:
    QByteArray stamp_;
};

}  // namespace tavlo
