#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace tavlo {

// Package texts are UTF-8. Bytes that are not valid UTF-8 (packages written on
// Windows) are read as Windows-1252 so that nothing is lost.
QString DecodeWindows1252(QByteArrayView bytes);
// Decodes a whole file's content; a leading UTF-8 byte-order mark is dropped.
QString DecodeText(QByteArrayView bytes);

}  // namespace tavlo
