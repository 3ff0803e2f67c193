#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace tavlo {

// Package texts are UTF-8. Bytes that are not valid UTF-8 (packages written on
// Windows) are read as Windows-1252 so that nothing is lost.
QString DecodeWindows1252(QByteArrayView bytes);
// One line's text: UTF-8 when its bytes are valid UTF-8 (a byte-order mark in it is
// text), else Windows-1252.
QString DecodeLine(QByteArrayView line);
// Decodes a whole file's content line by line, so that one line written on Windows
// leaves the UTF-8 of every other line as it is. Line ends are kept; a leading UTF-8
// byte-order mark is dropped.
QString DecodeText(QByteArrayView bytes);

}  // namespace tavlo
