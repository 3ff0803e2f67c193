/*
 * Checks the hints for the open and reopen menu items: the open package's folder is set into fixed
 * wording, and its place stays empty when nothing is open.
 */
#include "packages/PackageMenuHints.h"

#include <gtest/gtest.h>

namespace tavlo {
namespace {

TEST(PackageMenuHints, NameTheOpenPackage) {
    EXPECT_EQ(OpenMenuHint("/data/songs"),
              "Open a  project(Current opened data package folder path:/data/songs)");
    EXPECT_EQ(ReopenMenuHint("/data/songs"),
              "Select most recently opened project(Current opened data package folder "
              "path:/data/songs)");
    EXPECT_EQ(OpenMenuHint(QString()), "Open a  project(Current opened data package folder path:)");
}

}  // namespace
}  // namespace tavlo
