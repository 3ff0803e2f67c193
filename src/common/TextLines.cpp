/*
 * Turns text into lines and back; the kind of line end is not kept, so "a\nb" comes back as
 * "a\r\nb\r\n".
 */
#include "common/TextLines.h"

namespace tavlo {

QStringList SplitLines(QStringView text) {
    QStringList lines;
    ForEachLine(text.utf16(), text.size(), [&](qsizetype start, qsizetype length) {
        lines << text.sliced(start, length).toString();
        return true;
    });
    return lines;
}

QByteArray JoinLines(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

}  // namespace tavlo
