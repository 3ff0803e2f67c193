#pragma once

#include <QString>

namespace tavlo {

// Whether two folder texts name the same folder as people type them: blanks around
// either text, letter case and how the folder is spelt (separators, dots, symbolic
// links) do not count.
bool SameFolderText(const QString& a, const QString& b);

}  // namespace tavlo
