#pragma once

#include <QString>

namespace tavlo {

// The eight icons of node roles. Their image indices are 0..7 in this order; the
// desktop's own icons for linked files follow from kRoleIconCount on.
enum class RoleIcon {
    Category,         // ico1
    LinkedFile,       // ico3
    LinkedUrl,        // ico4
    Hyperlink,        // ico5
    RecycleBinEmpty,  // ico6
    RecycleBinFull,   // ico6_1
    Bookmark,         // ico7
    DataPackage,      // ico8
};

inline constexpr int kRoleIconCount = 8;

inline constexpr int RoleIconIndex(RoleIcon icon) {
    return static_cast<int>(icon);
}

// The icon's file in the "ico" folder of the program folder, such as "ico6_1.svg".
QString RoleIconFileName(RoleIcon icon);

}  // namespace tavlo
