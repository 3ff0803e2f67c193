#pragma once

#include <QString>
#include <QStringList>

namespace tavlo {

// Removes every occurrence of the piece, including those that removals bring together.
QString RemoveAll(const QString& text, const QString& piece);
// Appends the pieces between separators to the list; a trailing separator adds nothing.
void SplitText(const QString& text, const QString& separator, QStringList& list);
// Replaces by mode, ignoring case: 0 the whole text; 1 a leading find; 2 the first
// occurrence of find; 3 a last character equal to find. Other modes, and an empty find
// in modes 1 to 3, leave the text unchanged.
QString ReplaceByMode(const QString& text, const QString& find, const QString& replacement,
                      int mode);

}  // namespace tavlo
