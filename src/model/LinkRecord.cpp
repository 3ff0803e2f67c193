/*
 * Compares a kind exactly with the known constants; an unknown kind is returned as given.
 */
#include "model/LinkRecord.h"

namespace tavlo {

QString LinkKind::Interned(const QString& kind) {
    for (const QString* known :
         {&LocalOrLan, &Hyperlink, &DataPackage, &Mail, &Ftp, &RecycleStation, &BookMark})
        if (*known == kind) return *known;
    return kind;
}

}  // namespace tavlo
