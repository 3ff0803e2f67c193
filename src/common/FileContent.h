#pragma once

#include <QByteArray>
#include <QString>

namespace tavlo {

// Reads a whole file in one go. False, with the reason when asked, when the file is
// missing, is a folder or cannot be read to its end.
bool ReadWholeFile(const QString& path, QByteArray& content, QString* error = nullptr);

}  // namespace tavlo
