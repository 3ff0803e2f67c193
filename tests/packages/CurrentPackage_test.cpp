/*
 * Checks that the program folder and the open package's path lose a closing separator when set,
 * and that a listener hears the package path as it was stored.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "packages/CurrentPackage.h"

namespace tavlo {
namespace {

TEST(CurrentPackage, SetLosesOneTrailingSeparatorAndTellsTheListener) {
    const QString previousProgram = ProgramFolder();
    const QString previousPackage = CurrentPackagePath();
    QStringList heard;
    SetPackagePathListener([&](const QString& folder) { heard << folder; });

    SetProgramFolder("/opt/tavlo/");
    EXPECT_EQ(ProgramFolder(), "/opt/tavlo");
    SetCurrentPackagePath("/data/Songs/");
    EXPECT_EQ(CurrentPackagePath(), "/data/Songs");
    SetCurrentPackagePath("");  // after New
    EXPECT_EQ(CurrentPackagePath(), "");
    SetCurrentPackagePath("/");
    EXPECT_EQ(CurrentPackagePath(), "/");
    EXPECT_EQ(heard, (QStringList{"/data/Songs", "", "/"}));

    // The listener refers to the local list heard, so it must go before the package path is put
    // back and before that list ends.
    SetPackagePathListener(nullptr);
    SetProgramFolder(previousProgram);
    SetCurrentPackagePath(previousPackage);
}

}  // namespace
}  // namespace tavlo
