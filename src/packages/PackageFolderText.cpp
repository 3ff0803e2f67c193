/*
 * Compares two typed folder texts, first through SameFolder and, if that says no, by their
 * canonical forms without regard to letter case.
 */
#include "packages/PackageFolderText.h"

#include "common/FolderPath.h"

namespace tavlo {

bool SameFolderText(const QString& a, const QString& b) {
    const QString first = a.trimmed();
    const QString second = b.trimmed();
    // Two blank texts count as the same folder; a blank and a filled one do not.
    if (first.isEmpty() || second.isEmpty()) return first.isEmpty() == second.isEmpty();
    return SameFolder(first, second) ||
           CanonicalFolder(first).compare(CanonicalFolder(second), Qt::CaseInsensitive) == 0;
}

}  // namespace tavlo
