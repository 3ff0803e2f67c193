/*
 * Loads small packages with TQvLoadData and checks the resulting tree, the outcome and what the
 * person is told. A package has an outline, TData.fam, and a table Data in Data.mdb whose rows
 * attach links to nodes by absolute index. SetUp writes the folder record and a three-node
 * outline; a test then writes or damages files and scripts any answer before it calls Load(). When
 * the package's own files cannot be read, the loader turns to ~TData.fam and ~Data.mdb: after a
 * question if the outline is at fault, without one if the database is.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "model/LinkPath.h"
#include "model/NodePaths.h"
#include "model/NodeRole.h"
#include "model/NodeTree.h"
#include "storage/LoadData.h"
#include "support/PackageFixture.h"
#include "support/ScriptedPerson.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::DescribeTreeWithLinks;
using test::PackageFixture;
using test::Row;
using test::ScriptedPerson;

class LoadDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The recorded folder is the package's real one, so links are not re-based unless a test
        // records another folder.
        pkg.WriteOperateInfo(pkg.Folder());
        pkg.WriteOutline({"Work", "\tMemo", "\tPlan"});
    }
    // Loads as the program does: the person decides on the backups and hears the rest.
    TQvLoadData::Outcome Load() {
        TQvLoadData::Options options;
        // Called while the load is running, so an answer has to be scripted before Load(). Any
        // answer but Ok declines the backups.
        options.resumeBackup = [this](const QString& question) {
            return person.Ask(question, PersonInterface::Icon::Question,
                              PersonInterface::Ok | PersonInterface::Cancel,
                              PersonInterface::Ok) == PersonInterface::Ok;
        };
        options.person = &person;
        TQvLoadData loader(tree, pkg.Folder(), QString(), options);
        const auto outcome = loader.LoadPackage();
        // The loader collects its messages and they are told once it has returned, so a question
        // asked on the way comes ahead of them in the person's texts.
        TellAll(person, loader.Told());
        // Both point at nodes of the tree and are good only until it is cleared or loaded again.
        recycleBin = loader.RecycleBin();
        bookmark = loader.Bookmark();
        return outcome;
    }
    PackageFixture pkg;
    ScriptedPerson person;
    TNodeTree tree;
    TNode* recycleBin = nullptr;
    TNode* bookmark = nullptr;
};

TEST_F(LoadDataTest, AttachesRowsToNodesByAbsoluteIndex) {
    // The absolute indexes are Work 0, Memo 1, Plan 2, Bookmark 3 and Recycle Bin 4, so the row
    // with key 9 below finds no node. The null path and description of row 4 must load as empty
    // text.
    pkg.WriteOutline({"Work", "\tMemo", "\tPlan", "Bookmark", "Recycle Bin"});
    pkg.WriteRows({{1, 0, "Local OR LAN", "/docs/memo.txt", "first"},
                   {1, 1, "FTP", "ftp://host/x", ""},
                   {2, 0, "Hyperlink", "{Hyperlink} Work\\Memo", ""},
                   {3, 0, "Book Mark", "", ""},
                   {4, 0, "Recycle Station", QVariant(), QVariant()},
                   {9, 0, "Local OR LAN", "/beyond/the/outline", ""}});
    ASSERT_EQ(Load(), TQvLoadData::Outcome::Loaded);
    EXPECT_EQ(DescribeTreeWithLinks(tree).toStdString(),
              "Work\n\tMemo [Local OR LAN:/docs/memo.txt|first] [FTP:ftp://host/x]\n"
              "\tPlan [Hyperlink:{Hyperlink} Work\\Memo]\nBookmark [Book Mark:]\nRecycle Bin "
              "[Recycle Station:]");
    // The path of a hyperlink is resolved to the node it names, here Memo.
    EXPECT_EQ(tree.Root(0)->Child(1)->FirstLink()->LinkedNode.Get(), tree.Root(0)->Child(0));
    EXPECT_EQ(bookmark, tree.Root(1));
    EXPECT_EQ(recycleBin, tree.Root(2));
    // The role follows from the Recycle Station link and from the node having no children.
    EXPECT_EQ(RoleOf(*recycleBin), NodeRole::RecycleBinEmpty);
    EXPECT_EQ(RoleOf(*tree.Root(0)), NodeRole::Category);
    // The row beyond the outline is not shown, and the person is told.
    EXPECT_EQ(person.Texts(),
              QStringList{"1 links of the package belong to no node of its outline (5 nodes); "
                          "they are not shown."});
}

TEST_F(LoadDataTest, EmptyTableGivesCategoriesAndCreatesSpecialNodes) {
    pkg.WriteOutline({"Alpha", "\tBeta"});
    pkg.WriteRows({});
    ASSERT_EQ(Load(), TQvLoadData::Outcome::Loaded);
    // The outline has no special nodes, so both are made, each with one link of its kind and an
    // empty path. Alpha and Beta stay without links.
    EXPECT_EQ(DescribeTreeWithLinks(tree).toStdString(),
              "Alpha\n\tBeta\nBookmark [Book Mark:]\nRecycle Bin [Recycle Station:]");
    EXPECT_EQ(bookmark->Text(), "Bookmark");
    EXPECT_EQ(recycleBin->Text(), "Recycle Bin");
}

TEST_F(LoadDataTest, LaterSpecialNodeWinsAndEarlierBecomesOrdinary) {
    pkg.WriteOutline({"Old bin", "Work", "New bin", "Mark"});
    // Nodes 0 and 2 both claim to be the recycle bin. Node 0 also has a path, which shows what
    // becomes of it when it loses the claim.
    pkg.WriteRows({{0, 0, "Recycle Station", "/kept/path.txt", ""},
                   {2, 0, "Recycle Station", "", ""},
                   {3, 0, "Book Mark", "", ""}});
    ASSERT_EQ(Load(), TQvLoadData::Outcome::Loaded);
    EXPECT_EQ(recycleBin->Text(), "New bin");
    // The link that lost its claim is turned into an ordinary Local OR LAN link, and having a path
    // makes its node a linked file.
    EXPECT_EQ(tree.Root(0)->FirstLink()->FileDepositary, LinkKind::LocalOrLan);
    EXPECT_EQ(RoleOf(*tree.Root(0)), NodeRole::LinkedFile);
    EXPECT_EQ(tree.Count(), 4);  // nothing created
}

// The loader keeps the stored order; special nodes it has to make follow the roots.
TEST_F(LoadDataTest, KeepsStoredOrderAndAppendsTheSpecialNodesItMakes) {
    // Roots and children are both in reverse alphabetical order, so any sorting by name would
    // show.
    pkg.WriteOutline({"b", "a", "\tz", "\ty"});
    pkg.WriteRows({});
    ASSERT_EQ(Load(), TQvLoadData::Outcome::Loaded);
    EXPECT_EQ(test::DescribeTree(tree).toStdString(), "b\na\n\tz\n\ty\nBookmark\nRecycle Bin");
}

TEST_F(LoadDataTest, RowsOutOfKeyOrderAndStrayKeysStillLandRight) {
    // Stored out of order, with a negative key that must not hold up the rows after it.
    pkg.WriteRows({{2, 0, "Local OR LAN", "/p.txt", ""},
                   {-1, 0, "Local OR LAN", "/nowhere", ""},
                   {1, 1, "Local OR LAN", "/m2.txt", ""},
                   {1, 0, "Local OR LAN", "/m1.txt", ""}});
    ASSERT_EQ(Load(), TQvLoadData::Outcome::Loaded);
    EXPECT_EQ(tree.Root(0)->Child(0)->LinkCount(), 2);
    // The row with file index 0 was stored last but must come first in the node's list.
    EXPECT_EQ(tree.Root(0)->Child(0)->Links()->At(0)->FPlaceName, "/m1.txt");
    EXPECT_EQ(tree.Root(0)->Child(1)->FirstLink()->FPlaceName, "/p.txt");
    // The row with key -1 must be dropped and not land on the first node.
    EXPECT_EQ(tree.Root(0)->LinkCount(), 0);
}

// The count the loader keeps on the way must be what the loaded tree holds.
TEST_F(LoadDataTest, CountsTheLinkRecordsOfTheLoadedTree) {
    // Counts by walking the finished tree, independently of the loader's own running count.
    const auto recordsInTree = [&] {
        qint64 records = 0;
        for (int i = 0; i < tree.Count(); ++i) records += tree.NodeAt(i)->LinkCount();
        return records;
    };
    const struct {
        const char* what;
        std::vector<Row> rows;
    } cases[] = {
        {"no rows: the special nodes made", {}},
        {"rows beyond the outline and a negative key left out",
         {{0, 0, "Local OR LAN", "/a", ""},
          {0, 1, "MAIL", "a@x", ""},
          {-1, 0, "MAIL", "neg@x", ""},
          {7, 0, "MAIL", "far@x", ""}}},
        {"read again sorted after a row out of order",
         {{2, 0, "Local OR LAN", "/p", ""},
          {1, 0, "Local OR LAN", "/m", ""},
          {2, 1, "Book Mark", "", ""}}},
        {"special nodes read, none made",
         {{1, 0, "Book Mark", "", ""}, {2, 0, "Recycle Station", "", ""}}},
    };
    for (const auto& c : cases) {
        pkg.WriteRows(c.rows);
        // The cases share one tree, so it is emptied to make the walk count only what this load
        // brought.
        tree.Clear();
        TQvLoadData loader(tree, pkg.Folder());
        ASSERT_EQ(loader.LoadPackage(), TQvLoadData::Outcome::Loaded) << c.what;
        EXPECT_EQ(loader.LinkCount(), recordsInTree()) << c.what;
    }
    // Enough nodes for lists to be attached before a late row sends the reading back.
    QStringList names;
    std::vector<Row> rows;
    for (int i = 0; i < 20000; ++i) {
        names << QStringLiteral("n%1").arg(i);
        rows.push_back({i, 0, "MAIL", "a@x", ""});
    }
    // Key 3 after key 19999 breaks the order at the very end, when the other rows have been read
    // already. Links attached in the first pass must not be counted again in the second.
    rows.push_back({3, 1, "MAIL", "late@x", ""});
    pkg.WriteOutline(names);
    pkg.WriteRows(rows);
    tree.Clear();
    TQvLoadData loader(tree, pkg.Folder());
    ASSERT_EQ(loader.LoadPackage(), TQvLoadData::Outcome::Loaded);
    // 20000 rows in order, the late one, and one link for each special node: 20000 + 1 + 2 =
    // 20003.
    EXPECT_EQ(loader.LinkCount(), 20003);  // and the two special nodes made
    EXPECT_EQ(loader.LinkCount(), recordsInTree());
}

TEST_F(LoadDataTest, MovedPackageRebasesLinksInsideIt) {
    // The recorded folder differs from where the package now lies, which is how the loader can
    // tell that it was moved.
    pkg.WriteOperateInfo("/old/place");
    pkg.WriteRows({{0, 0, "Local OR LAN", "/OLD/place/Files/x.doc", ""},
                   {1, 0, "DataPackage", "{DataPackage} /old/place/sub", ""},
                   {2, 0, "Local OR LAN", "/other/y.doc", ""}});
    ASSERT_EQ(Load(), TQvLoadData::Outcome::Loaded);
    const auto pathOf = [&](const char* node) {
        return FindNodeByPath(QString::fromUtf8(node), tree)->FirstLink()->FPlaceName;
    };
    // The old folder is matched without regard to case, so /OLD/place counts as /old/place. What
    // follows the prefix is carried over as it was.
    EXPECT_EQ(pathOf("Work"), pkg.Folder() + "/Files/x.doc");
    // A data package link keeps its marker in front, and only the folder behind it is exchanged.
    EXPECT_EQ(pathOf("Work\\Memo"), "{DataPackage} " + pkg.Folder() + "/sub");
    EXPECT_EQ(pathOf("Work\\Plan"), "/other/y.doc");
}

TEST(RebaseLinkPath, FollowsThePlainPrefixRule) {
    // The arguments after the path are the new folder, the old folder and a switch. The third case
    // shows that spaces around the marker are tidied and its spelling set to {DataPackage}. The
    // fourth stays as it is because a hyperlink names a node, although its text begins with the
    // old folder.
    struct Case {
        const char* path;
        const char* result;
    } cases[] = {
        {"/a/pkg/f.txt", "/b/q/f.txt"},
        {"/a/pkg2/f.txt", "/b/q2/f.txt"},  // a plain text prefix, as stored packages expect
        {"  {datapackage}  /a/pkg/s", "{DataPackage} /b/q/s"},
        {"{Hyperlink} /a/pkg", "{Hyperlink} /a/pkg"},
        {"/elsewhere", "/elsewhere"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RebaseLinkPath(c.path, "/b/q", "/a/pkg", true), QString(c.result)) << c.path;
    EXPECT_EQ(RebaseLinkPath("/a/pkg/f", "/b/q", "/a/pkg", false), "/a/pkg/f");
    // An empty old folder is a prefix of any text, so without its own rule it would put the new
    // folder in front of unrelated paths.
    EXPECT_EQ(RebaseLinkPath("/a/pkg/f", "/b/q", "", true), "/a/pkg/f");
}

TEST_F(LoadDataTest, UnresolvedHyperlinkKeepsItsPath) {
    pkg.WriteRows({{0, 0, "Hyperlink", "{Hyperlink} No\\Such", ""}});
    ASSERT_EQ(Load(), TQvLoadData::Outcome::Loaded);
    // A hyperlink whose node does not exist is kept, with no linked node, so that its text is not
    // lost by loading.
    EXPECT_EQ(tree.Root(0)->FirstLink()->LinkedNode.Get(), nullptr);
    EXPECT_EQ(tree.Root(0)->FirstLink()->FPlaceName, "{Hyperlink} No\\Such");
}

TEST_F(LoadDataTest, DamagedDatabaseFallsBackToBackupsWithoutAQuestion) {
    pkg.WriteBytes("Data.mdb", "this is not a database at all, just some bytes");
    // The backup outline has another root name than the package's own, which shows which of the
    // two was loaded.
    pkg.WriteOutline({"Saved"}, "~TData.fam");
    pkg.WriteRows({{0, 0, "Local OR LAN", "/from/backup", ""}}, "~Data.mdb");
    ASSERT_EQ(Load(), TQvLoadData::Outcome::LoadedFromBackup);
    // The full list is compared, so a question about the backups would fail the test: a bad
    // database goes straight to them, unlike a bad outline.
    ASSERT_EQ(person.Headlines(),
              (QStringList{"Database connected error!",
                           "The backups ~TData.fam and ~Data.mdb were loaded, because the "
                           "package's own files could not be read:"}));
    // Each message names the damaged file.
    for (const QString& text : person.Texts()) EXPECT_TRUE(text.contains(pkg.File("Data.mdb")));
    EXPECT_EQ(tree.Root(0)->Text(), "Saved");
    EXPECT_EQ(tree.Root(0)->FirstLink()->FPlaceName, "/from/backup");
}

TEST_F(LoadDataTest, TableWithoutItsColumnsFallsBackToBackups) {
    // The table exists and has a row, but FileIndex and the columns after it are absent, so it
    // counts as unreadable and not as empty.
    pkg.WriteTable("CREATE TABLE Data (NodeAbsoluteIndex INTEGER, Other TEXT)", {{0, "x"}});
    pkg.WriteOutline({"Saved"}, "~TData.fam");
    pkg.WriteRows({}, "~Data.mdb");
    EXPECT_EQ(Load(), TQvLoadData::Outcome::LoadedFromBackup);
}

TEST_F(LoadDataTest, ExtraColumnsAreIgnored) {
    // Columns are found by name. Read by position, the leading Extra column would give "e" as the
    // node index.
    pkg.WriteTable(
        "CREATE TABLE Data (Extra TEXT, NodeAbsoluteIndex INTEGER, FileIndex INTEGER, "
        "FileDepositary TEXT, FPlaceName TEXT, FileDescription TEXT, More INTEGER)",
        {{"e", 0, 0, "Local OR LAN", "/x", "d", 5}});
    ASSERT_EQ(Load(), TQvLoadData::Outcome::Loaded);
    EXPECT_EQ(tree.Root(0)->FirstLink()->FPlaceName, "/x");
    EXPECT_EQ(tree.Root(0)->FirstLink()->FileDescription, "d");
}

TEST_F(LoadDataTest, MissingOutlineAsksBeforeLoadingBackups) {
    // Removes the outline that SetUp wrote; the database stays readable, so the outline alone
    // causes the question.
    QFile::remove(pkg.File("TData.fam"));
    pkg.WriteRows({});
    pkg.WriteOutline({"Saved"}, "~TData.fam");
    pkg.WriteRows({{0, 0, "Local OR LAN", "/b", ""}}, "~Data.mdb");
    person.Answer(PersonInterface::Ok);
    ASSERT_EQ(Load(), TQvLoadData::Outcome::LoadedFromBackup);
    EXPECT_EQ(person.Headlines(), QStringList{"Loading Data error! If resume backup data?"});
    EXPECT_TRUE(person.LastText().contains("TData.fam")) << person.LastText().toStdString();
    EXPECT_EQ(tree.Root(0)->FirstLink()->FPlaceName, "/b");

    tree.Clear();
    // The same backups are still there, but declining them makes the load fail.
    person.Answer(PersonInterface::Cancel);
    EXPECT_EQ(Load(), TQvLoadData::Outcome::Failed);
}

TEST_F(LoadDataTest, InvalidLevelAsksAndWithoutBackupsSaysSo) {
    // A node may be at most one level deeper than the one before it; two tabs after a root skip a
    // level. The person agrees to the backups, but there are none, so a second message has to say
    // so.
    pkg.WriteOutline({"Root", "\t\tToo deep"});
    pkg.WriteRows({});
    person.Answer(PersonInterface::Ok);
    EXPECT_EQ(Load(), TQvLoadData::Outcome::Failed);
    EXPECT_EQ(person.Headlines(),
              (QStringList{"Loading Data error! If resume backup data?", "File No Finded!"}));
}

TEST_F(LoadDataTest, BrokenBackupDatabaseKeepsTheBackupOutline) {
    // A database file of no bytes counts as unreadable and sends the loader to the backups.
    pkg.WriteBytes("Data.mdb", "");
    pkg.WriteOutline({"Saved"}, "~TData.fam");
    pkg.WriteBytes("~Data.mdb", "garbage");
    EXPECT_EQ(Load(), TQvLoadData::Outcome::Failed);
    EXPECT_EQ(person.Headlines().last(), "Loading Data Error!");
    EXPECT_TRUE(person.LastText().contains(pkg.File("~Data.mdb")))
        << person.LastText().toStdString();
    // The backup outline is read before its database and stays in the tree although the outcome is
    // Failed.
    EXPECT_EQ(tree.Root(0)->Text(), "Saved");
}

// With no backup to fall back on, the person still learns why table Data could not be read.
TEST_F(LoadDataTest, WithoutBackupsAnUnreadableTableDataIsToldWithItsCause) {
    // The text in cause must end the last message, after the words "could not be read:". The
    // one-byte file is reported as having no table Data, while the file of no bytes has a message
    // of its own.
    struct Case {
        const char* name;
        std::function<void(PackageFixture&)> damage;
        QString cause;
    } cases[] = {
        {"no table Data", [](PackageFixture& p) { p.WriteTable("CREATE TABLE Other (x)", {}); },
         pkg.File("Data.mdb") + ": no such table: Data"},
        {"wrong columns",
         [](PackageFixture& p) {
             p.WriteTable("CREATE TABLE Data (NodeAbsoluteIndex INTEGER, Other TEXT)", {{0, "x"}});
         },
         pkg.File("Data.mdb") + ": Table Data has no column FileIndex"},
        {"one byte", [](PackageFixture& p) { p.WriteBytes("Data.mdb", "x"); },
         pkg.File("Data.mdb") + ": no such table: Data"},
        {"empty file", [](PackageFixture& p) { p.WriteBytes("Data.mdb", ""); },
         pkg.File("Data.mdb") + " is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage(pkg);
        // The cases share one person, so old messages are cleared; otherwise a load that said
        // nothing could pass on the text of the case before.
        person.ClearTexts();
        EXPECT_EQ(Load(), TQvLoadData::Outcome::Failed);
        ASSERT_FALSE(person.Texts().isEmpty());
        EXPECT_EQ(person.Headlines().last(), "File No Finded!");
        EXPECT_TRUE(person.LastText().endsWith("could not be read:\n" + c.cause))
            << person.LastText().toStdString();
    }
}

TEST_F(LoadDataTest, ProgressEndsAtZeroAndNeverPassesHundred) {
    QStringList lines;
    for (int i = 0; i < 1000; ++i) lines << QString("n%1").arg(i);
    pkg.WriteOutline(lines);
    pkg.WriteRows({});
    ASSERT_EQ(Load(), TQvLoadData::Outcome::Loaded);
    // Calling back() on an empty vector is undefined, so this has to stop the test first.
    ASSERT_FALSE(person.Progress().empty());
    EXPECT_EQ(person.Progress().back(), 0);
    for (int p : person.Progress()) EXPECT_LE(p, 100);
}

}  // namespace
}  // namespace tavlo
