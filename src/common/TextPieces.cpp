/*
 * Cuts, splits and replaces parts of strings by plain search, without patterns. RemoveAll and
 * ReplaceByMode return a new text, while SplitText adds to the caller's list and keeps what it
 * already holds.
 */
#include "common/TextPieces.h"

#include <algorithm>

namespace tavlo {

QString RemoveAll(const QString& text, const QString& piece) {
    if (piece.isEmpty()) return text;
    QString result = text;
    qsizetype from = 0;
    // Removing "ab" from "aabb" finds it at 1 and leaves "ab"; from goes back to 0, where the
    // joined piece is found and removed as well.
    for (qsizetype at; (at = result.indexOf(piece, from)) >= 0;) {
        result.remove(at, piece.size());
        // A new occurrence can only span the place where the piece was cut out.
        from = std::max<qsizetype>(0, at - piece.size() + 1);
    }
    return result;
}

void SplitText(const QString& text, const QString& separator, QStringList& list) {
    qsizetype start = 0;
    // An empty separator would match at start forever without advancing; the text then stays one
    // piece.
    if (!separator.isEmpty())
        for (qsizetype at; (at = text.indexOf(separator, start)) >= 0;) {
            list << text.mid(start, at - start);
            start = at + separator.size();
        }
    if (start < text.size()) list << text.mid(start);
}

QString ReplaceByMode(const QString& text, const QString& find, const QString& replacement,
                      int mode) {
    // Comes before the check for an empty find, because this mode does not look at find.
    if (mode == 0) return replacement;
    if (find.isEmpty()) return text;
    switch (mode) {
        case 1:
            if (text.startsWith(find, Qt::CaseInsensitive))
                return replacement + text.mid(find.size());
            break;
        case 2:
            if (const qsizetype at = text.indexOf(find, 0, Qt::CaseInsensitive); at >= 0)
                return text.left(at) + replacement + text.mid(at + find.size());
            break;
        case 3:
            if (find.size() == 1 && text.endsWith(find, Qt::CaseInsensitive))
                return text.chopped(1) + replacement;
            break;
        default:
            break;
    }
    return text;
}

}  // namespace tavlo
