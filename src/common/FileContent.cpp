/*
 * Reads a regular file into memory, bounded by size.
 */
#include "common/FileContent.h"

#include "common/RegularFile.h"

namespace tavlo {

Outcome<QByteArray> ReadWholeFile(const QString& path) {
    QByteArray content;
    RegularFile file(path);
    // FitsIn is also false after a failed open, so that error is kept.
    if (file.FitsIn(kMaxWholeFileSize) && file.ReadRest(kMaxWholeFileSize, content)) return content;
    return Failure{{}, file.Error()};
}

}  // namespace tavlo
