#include "packages/PackageLoad.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "model/TreeUtilities.h"
#include "support/PackageFixture.h"
#include "support/ScriptedPerson.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::DescribeTreeWithLinks;
using test::PackageFixture;
using test::ScriptedPerson;

const char* const kSpecialNodesOnly = "Bookmark [Book Mark:]\nRecycle Bin [Recycle Station:]";

// A folder without any package file, as the program folder is before the first save,
// is a new, empty package: no question, no message, the special nodes ready.
TEST(PackageLoad, AFolderWithoutAPackageIsANewEmptyPackage) {
    ScriptedPerson person;
    QTemporaryDir program;
    for (const bool withDataFolder : {false, true}) {
        SCOPED_TRACE(withDataFolder);
        if (withDataFolder) {
            ASSERT_TRUE(QDir(program.path()).mkdir("Tavlo"));
        }
        TNodeTree tree;
        const PackageLoad load = LoadPackageInto(tree, program.path());
        EXPECT_EQ(load.outcome, TQvLoadData::Outcome::Loaded);
        EXPECT_EQ(DescribeTreeWithLinks(tree), kSpecialNodesOnly);
        EXPECT_EQ(load.bookmark, tree.Root(0));
        EXPECT_EQ(load.recycleBin, tree.Root(1));
        EXPECT_EQ(load.links, 2);
        EXPECT_TRUE(load.wholeTreeSorted);
        EXPECT_TRUE(person.AllShown().empty()) << person.Texts().join('\n').toStdString();
    }
}

// A package that cannot be loaded still ends with its special nodes, so that the
// commands have a tree to work on.
TEST(PackageLoad, AFailedLoadEndsWithTheSpecialNodes) {
    ScriptedPerson person;
    PackageFixture pkg;
    pkg.WriteOperateInfo(pkg.Folder());
    pkg.WriteOutline({"Root", "\t\tToo deep"});
    pkg.WriteRows({});
    person.Answer(PersonInterface::Cancel);  // no backups loaded
    TNodeTree tree;
    const PackageLoad load = LoadPackageInto(tree, pkg.Folder());
    EXPECT_EQ(load.outcome, TQvLoadData::Outcome::Failed);
    ASSERT_TRUE(load.bookmark && load.recycleBin);
    EXPECT_EQ(load.bookmark->Tree(), &tree);
    EXPECT_EQ(load.recycleBin->Tree(), &tree);
}

TEST(PackageLoad, APackageIsLoadedWithWhatItFound) {
    ScriptedPerson person;
    PackageFixture pkg;
    pkg.WriteOperateInfo(pkg.Folder());
    pkg.WriteOutline({"Work", "Bookmark", "Recycle Bin"});
    pkg.WriteRows({{0, 0, "MAIL", "mailto:me@example.org", ""},
                   {1, 0, "Book Mark", "", ""},
                   {2, 0, "Recycle Station", "", ""},
                   {9, 0, "MAIL", "mailto:lost@example.org", ""}});
    TNodeTree tree;
    const PackageLoad load = LoadPackageInto(tree, pkg.Folder());
    EXPECT_EQ(load.outcome, TQvLoadData::Outcome::Loaded);
    EXPECT_EQ(load.bookmark, tree.Root(1));
    EXPECT_EQ(load.recycleBin, tree.Root(2));
    EXPECT_EQ(load.links, 3);
    EXPECT_EQ(load.unmatchedLinks, 1);
}

}  // namespace
}  // namespace tavlo
