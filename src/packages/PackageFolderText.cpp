/*
 * Compares folder texts only; the disk is not consulted.
 */
#include "packages/PackageFolderText.h"

namespace tavlo {

bool SameFolderText(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace tavlo
