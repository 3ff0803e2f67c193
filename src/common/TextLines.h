#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace tavlo {

// Splits text at CR LF, CR or LF and calls f(start, length) for every line until f
// returns false. A line end closes its line, so a final line end adds no empty line,
// while every empty line between two line ends is one. Works on bytes (char) and on
// UTF-16 (char16_t).
template <typename Char, typename F>
void ForEachLine(const Char* text, qsizetype size, F&& f) {
    qsizetype start = 0;
    for (qsizetype at = 0; at < size; ++at) {
        const Char c = text[at];
        if (c != Char('\r') && c != Char('\n')) continue;
        if (!f(start, at - start)) return;
        if (c == Char('\r') && at + 1 < size && text[at + 1] == Char('\n')) ++at;
        start = at + 1;
    }
    if (start < size) f(start, size - start);
}

// The lines of a text, split as above.
QStringList SplitLines(QStringView text);

// The lines in UTF-8, each followed by CR LF.
QByteArray JoinLines(const QStringList& lines);

}  // namespace tavlo
