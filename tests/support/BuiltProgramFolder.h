#pragma once

#include <QFileInfo>
#include <QString>

namespace tavlo::test {

// The folder of the built program, which the build fills as an install does: the role
// icons in "ico", the manual. Only the GUI tests know where the program is built.
inline QString BuiltProgramFolder() {
    return QFileInfo(QStringLiteral(TAVLO_GUI_PATH)).absolutePath();
}

// The role icons the program shows, as the build put them beside it.
inline QString BuiltIconFolder() {
    return BuiltProgramFolder() + QStringLiteral("/ico");
}

}  // namespace tavlo::test
