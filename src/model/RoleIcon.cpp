/*
 * Turns a role icon into its SVG file name through a table that must keep the order of RoleIcon.
 */
#include "model/RoleIcon.h"

namespace tavlo {

QString RoleIconFileName(RoleIcon icon) {
    static const char* const kBaseNames[kRoleIconCount] = {"ico1", "ico3",   "ico4", "ico5",
                                                           "ico6", "ico6_1", "ico7", "ico8"};
    return QString::fromLatin1(kBaseNames[RoleIconIndex(icon)]) + QStringLiteral(".svg");
}

}  // namespace tavlo
