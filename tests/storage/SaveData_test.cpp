#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <random>

#include "common/AtomicFile.h"
#include "model/LinkPath.h"
#include "model/TreeUtilities.h"
#include "packages/CurrentPackage.h"
#include "storage/LoadData.h"
#include "storage/ProgramDatabases.h"
#include "storage/SaveData.h"
#include "storage/StorageTestSupport.h"
#include "support/PackageFixture.h"
#include "support/ScriptedPerson.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::AddLink;
using test::BuildTree;
using test::DescribeTreeWithLinks;
using test::PackageFixture;
using test::ScriptedPerson;

class SaveDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetProgramFolder(program.path());
        EnsureTemplateDatabase(program.path());
        SetCurrentPackagePath(pkg.Folder());
        BuildTree(tree, {"Work", "\tMemo|Local OR LAN|/docs/memo.txt",
                         "\tPlan|Hyperlink|{Hyperlink} Work\\Memo", "Bookmark|Book Mark|",
                         "Recycle Bin|Recycle Station|"});
        AddLink(tree.Root(0)->Child(0), LinkKind::Mail, "me@example.org", "second link");
    }
    void TearDown() override { SetFileFaultHook({}); }

    QString LoadBack(const QString& folder) {
        TNodeTree loaded;
        TQvLoadData loader(loaded, folder);
        EXPECT_EQ(loader.LoadPackage(), TQvLoadData::Outcome::Loaded);
        return DescribeTreeWithLinks(loaded);
    }
    // Saves a first version in place so that the package has every file.
    void SaveFirstVersion() {
        pkg.WriteRows({});
        ASSERT_TRUE(TQvSaveData(tree, pkg.Folder()).WritePackage());
    }

    QTemporaryDir program;
    PackageFixture pkg;
    ScriptedPerson person;
    TNodeTree tree;
};

TEST_F(SaveDataTest, SavedPackageLoadsBackIdentically) {
    SaveFirstVersion();
    EXPECT_EQ(LoadBack(pkg.Folder()), DescribeTreeWithLinks(tree));
    EXPECT_EQ(pkg.ReadBytes("TData.fam"),
              "Work\r\n\tMemo\r\n\tPlan\r\nBookmark\r\nRecycle Bin\r\n");
    EXPECT_TRUE(pkg.ReadBytes("operateinfo")
                    .startsWith("DataFolderPath\r\nY" + pkg.Folder().toUtf8() + "\r\n"));
    EXPECT_TRUE(person.Texts().isEmpty());
}

TEST_F(SaveDataTest, SavingInPlaceTwiceKeepsTheFirstSaveAsBackup) {
    SaveFirstVersion();
    const QByteArray firstData = pkg.ReadBytes("Data.mdb"),
                     firstOutline = pkg.ReadBytes("TData.fam");
    tree.SetText(tree.Root(0), "Job");
    ASSERT_TRUE(TQvSaveData(tree, pkg.Folder()).WritePackage());
    EXPECT_EQ(pkg.ReadBytes("~Data.mdb"), firstData);
    EXPECT_EQ(pkg.ReadBytes("~TData.fam"), firstOutline);
    EXPECT_EQ(pkg.ReadBytes("TData.fam"), "Job\r\n\tMemo\r\n\tPlan\r\nBookmark\r\nRecycle Bin\r\n");
}

TEST_F(SaveDataTest, FirstSaveIntoAnEmptyFolderCreatesThePackage) {
    QTemporaryDir target;
    const QString folder = target.path() + "/new/package";
    ASSERT_TRUE(TQvSaveData(tree, folder).WritePackage());
    EXPECT_EQ(QDir(folder + "/Tavlo").entryList(QDir::Files, QDir::Name),
              (QStringList{"Data.mdb", "TData.fam", "operateinfo"}));
    EXPECT_EQ(LoadBack(folder), DescribeTreeWithLinks(tree));
}

TEST_F(SaveDataTest, HyperlinkFollowsItsRenamedTarget) {
    TNode* memo = tree.Root(0)->Child(0);
    tree.Root(0)->Child(1)->FirstLink()->LinkedNode = NodeRef(memo);
    tree.SetText(memo, "Notes");
    SaveFirstVersion();
    EXPECT_EQ(tree.Root(0)->Child(1)->FirstLink()->FPlaceName, "{Hyperlink} Work\\Notes");
    EXPECT_EQ(LoadBack(pkg.Folder()), DescribeTreeWithLinks(tree));
}

TEST_F(SaveDataTest, InPlaceWithoutAnyDatabaseWritesNothing) {
    pkg.WriteOutline({"Old"});
    const QString before = pkg.Snapshot();
    EXPECT_FALSE(TQvSaveData(tree, pkg.Folder()).WritePackage());
    EXPECT_EQ(person.Texts(), QStringList{"Data Save Erro!"});
    EXPECT_EQ(pkg.Snapshot(), before);
}

// Every write step of a save failing in turn: the package on disk stays as it was, the
// tree is untouched, and the next try succeeds.
TEST_F(SaveDataTest, AnyFailingWriteLeavesThePackageAsItWas) {
    SaveFirstVersion();
    tree.SetText(tree.Root(0), "Changed");
    const QString expected = DescribeTreeWithLinks(tree);
    QString before = pkg.Snapshot();
    const FileStep steps[] = {FileStep::Create, FileStep::Write, FileStep::Sync, FileStep::Rename};
    for (FileStep step : steps) {
        for (const char* file : {"Data.mdb", "TData.fam", "operateinfo", "save-commit.tavlo"}) {
            person.ClearTexts();
            SetFileFaultHook([&](FileStep s, const QString& path) {
                return s == step && QFileInfo(path).fileName().startsWith(file);
            });
            const bool saved = TQvSaveData(tree, pkg.Folder()).WritePackage();
            SetFileFaultHook({});
            if (saved) continue;  // this step is not taken for that file
            EXPECT_EQ(person.Texts(), QStringList{"Data Save Erro!"}) << file << int(step);
            TNodeTree reloaded;  // what a next start sees
            TQvLoadData(reloaded, pkg.Folder()).LoadPackage();
            // Up to the commit marker nothing changes; a rename failing after it is
            // finished by the next open, which then shows the complete new version.
            if (DescribeTreeWithLinks(reloaded) == expected) {
                ASSERT_TRUE(TQvSaveData(tree, pkg.Folder()).WritePackage());
                before = pkg.Snapshot();
            } else {
                EXPECT_EQ(pkg.Snapshot(), before) << file << int(step);
            }
            EXPECT_EQ(DescribeTreeWithLinks(tree), expected);
        }
    }
    ASSERT_TRUE(TQvSaveData(tree, pkg.Folder()).WritePackage());
    EXPECT_EQ(LoadBack(pkg.Folder()), expected);
}

TEST_F(SaveDataTest, AFullDiskLeavesThePackageAndTheEditsAsTheyWere) {
    SaveFirstVersion();
    // More rows than the disk takes: several pages of the new database.
    TNode* memo = tree.Root(0)->Child(0);
    for (int i = 0; i < 4000; ++i)
        AddLink(memo, LinkKind::LocalOrLan,
                QStringLiteral("/docs/%1/").arg(i) + QString(100, u'x'));
    const QString expected = DescribeTreeWithLinks(tree);
    const QString before = pkg.Snapshot();
    bool saved = true;
    {
        const test::FileSizeLimit full(256 * 1024);
        saved = TQvSaveData(tree, pkg.Folder()).WritePackage();
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(person.Texts(), QStringList{"Data Save Erro!"});
    EXPECT_EQ(pkg.Snapshot(), before);
    EXPECT_EQ(DescribeTreeWithLinks(tree), expected);
    ASSERT_TRUE(TQvSaveData(tree, pkg.Folder()).WritePackage());
    EXPECT_EQ(LoadBack(pkg.Folder()), expected);
}

TEST_F(SaveDataTest, SaveAfterBackupLoadKeepsTheGoodBackups) {
    SaveFirstVersion();
    ASSERT_TRUE(TQvSaveData(tree, pkg.Folder()).WritePackage());
    const QByteArray goodBackup = pkg.ReadBytes("~Data.mdb"),
                     goodOutline = pkg.ReadBytes("~TData.fam");
    pkg.WriteBytes("Data.mdb", "damaged");
    TNodeTree loaded;
    TQvLoadData loader(loaded, pkg.Folder());
    ASSERT_EQ(loader.LoadPackage(), TQvLoadData::Outcome::LoadedFromBackup);
    TQvSaveData save(loaded, pkg.Folder());
    save.KeepBackups(true);
    ASSERT_TRUE(save.WritePackage());
    EXPECT_EQ(pkg.ReadBytes("~Data.mdb"), goodBackup);
    EXPECT_EQ(pkg.ReadBytes("~TData.fam"), goodOutline);
    EXPECT_EQ(LoadBack(pkg.Folder()), DescribeTreeWithLinks(loaded));
}

// A save killed at any moment leaves the old package or the new one, complete, and the
// next open leaves no temporary file behind.
TEST_F(SaveDataTest, KilledSaveLeavesOldOrNewPackage) {
    SaveFirstVersion();
    const QString oldState = DescribeTreeWithLinks(tree);
    // The new version moves every link to another absolute index, so a mix would show.
    TNodeTree newTree;
    BuildTree(newTree, {"Aardvark", "Work", "\tMemo|Local OR LAN|/docs/memo.txt",
                        "Bookmark|Book Mark|", "Recycle Bin|Recycle Station|"});
    for (int i = 0; i < 200; ++i)
        AddLink(newTree.Insert(newTree.Root(0), -1, QString("n%1").arg(i)), LinkKind::LocalOrLan,
                QString("/f%1.txt").arg(i));
    const QString newState = DescribeTreeWithLinks(newTree);
    const QStringList packageFiles{"Data.mdb", "TData.fam", "operateinfo", "~Data.mdb",
                                   "~TData.fam"};
    // Kill times spread over the whole length of a save (the slowest of three, measured
    // here) and beyond, so that some saves finish.
    qint64 slowest = 0;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        ASSERT_TRUE(TQvSaveData(newTree, pkg.Folder()).WritePackage());
        slowest = std::max(slowest, timer.nsecsElapsed() / 1000);
        ASSERT_TRUE(TQvSaveData(tree, pkg.Folder()).WritePackage());
    }
    const auto killWindow = static_cast<unsigned>(slowest * 5 / 2) + 1;
    std::mt19937 rnd(12345);
    int sawOld = 0, sawNew = 0;
    for (int round = 0; round < 500; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TQvSaveData(newTree, pkg.Folder()).WritePackage();
            _exit(0);
        }
        usleep(rnd() % killWindow);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        TNodeTree loaded;
        ASSERT_EQ(TQvLoadData(loaded, pkg.Folder()).LoadPackage(), TQvLoadData::Outcome::Loaded)
            << round;
        const QString seen = DescribeTreeWithLinks(loaded);
        ASSERT_TRUE(seen == oldState || seen == newState) << round << "\n" << seen.toStdString();
        for (const QString& name : QDir(pkg.DataFolder()).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(packageFiles.contains(name)) << round << " left " << name.toStdString();
        if (seen == newState) {
            ++sawNew;
            ASSERT_TRUE(TQvSaveData(tree, pkg.Folder()).WritePackage());  // back to the old one
        } else {
            ++sawOld;
        }
    }
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

}  // namespace
}  // namespace tavlo
