#pragma once

#include <QByteArray>
#include <QString>

#include "common/Outcome.h"

namespace tavlo {

// The largest file read whole (the outline, operateinfo, lists and options): far above
// any real outline, and small enough that each of its lines, even one byte long, is a
// node with an int index.
inline constexpr qint64 kMaxWholeFileSize = qint64(1) << 30;

// Reads a whole regular file in one go. Fails, with the cause naming the file, when the
// file is missing, is no regular file (a folder, a device, a FIFO), is larger than
// kMaxWholeFileSize or cannot be read to its end.
Outcome<QByteArray> ReadWholeFile(const QString& path);

}  // namespace tavlo
