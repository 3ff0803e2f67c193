#include "packages/PackageMenuHints.h"

#include <gtest/gtest.h>

#include "PackageTestSupport.h"

namespace tavlo {
namespace {

TEST(PackageMenuHints, NameTheOpenPackage) {
    test::PackageScene scene;
    SetCurrentPackagePath("/data/songs");
    EXPECT_EQ(OpenMenuHint(),
              "Open a  project(Current opened data package folder path:/data/songs)");
    EXPECT_EQ(ReopenMenuHint(),
              "Select most recently opened project(Current opened data package folder "
              "path:/data/songs)");
    SetCurrentPackagePath(QString());
    EXPECT_EQ(OpenMenuHint(), "Open a  project(Current opened data package folder path:)");
}

}  // namespace
}  // namespace tavlo
