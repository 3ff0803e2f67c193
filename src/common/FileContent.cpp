/*
 * Reads a file into memory under a size limit, and empties content again on failure so no partial
 * data remains.
 */
#include "common/FileContent.h"

#include "common/RegularFile.h"

namespace tavlo {

bool ReadWholeFile(const QString& path, QByteArray& content, QString* error) {
    content.clear();
    RegularFile file(path);
    if (file.FitsIn(kMaxWholeFileSize) && file.ReadRest(kMaxWholeFileSize, content)) return true;
    content.clear();
    if (error) *error = file.Error();
    return false;
}

}  // namespace tavlo
