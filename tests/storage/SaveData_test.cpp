#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <random>

#include "common/AtomicFile.h"
#include "model/LinkPath.h"
#include "storage/LoadData.h"
#include "storage/SaveData.h"
#include "storage/StorageTestSupport.h"
#include "support/PackageFixture.h"
#include "support/ProgramFolderFixture.h"
#include "support/ScriptedPerson.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::AddLink;
using test::BuildTree;
using test::DescribeTreeWithLinks;
using test::PackageFixture;
using test::ScriptedPerson;
using test::TemporaryProgramFolder;

// Saves as the program does: what the save reports is told.
bool SaveAndTell(PersonInterface& person, TNodeTree& tree, const QString& folder,
                 const TQvSaveData::Source& source, FileFaults faults = {}) {
    TQvSaveData save(tree, folder, source, test::TestStorage(std::move(faults)));
    const bool saved = save.WritePackage();
    TellAll(person, save.Told());
    return saved;
}

QByteArray BytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether a database file holds every page its header counts.
bool WholeDatabase(const QByteArray& bytes) {
    if (bytes.size() < 100 || !bytes.startsWith("SQLite format 3")) return false;
    const auto byte = [&](int i) { return quint32(quint8(bytes[i])); };
    const quint32 pageSize = byte(16) << 8 | byte(17);  // 1 stands for 65536
    const quint32 pages = byte(28) << 24 | byte(29) << 16 | byte(30) << 8 | byte(31);
    return qint64(pageSize == 1 ? 65536 : pageSize) * pages == bytes.size();
}

class SaveDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BuildTree(tree, {"Work", "\tMemo|Local OR LAN|/docs/memo.txt",
                         "\tPlan|Hyperlink|{Hyperlink} Work\\Memo", "Bookmark|Book Mark|",
                         "Recycle Bin|Recycle Station|"});
        AddLink(tree.Root(0)->Child(0), LinkKind::Mail, "me@example.org", "second link");
    }

    QString LoadBack(const QString& folder) {
        TNodeTree loaded;
        TQvLoadData loader(loaded, folder, QString(), test::TestLoadOptions());
        EXPECT_EQ(loader.LoadPackage(), TQvLoadData::Outcome::Loaded);
        return DescribeTreeWithLinks(loaded);
    }
    // Saves a first version in place so that the package has every file.
    void SaveFirstVersion() {
        pkg.WriteRows({});
        ASSERT_TRUE(SaveAndTell(person, tree, pkg.Folder(), {pkg.Folder()}));
    }

    TemporaryProgramFolder program{TemporaryProgramFolder::Holding::TemplateDatabase};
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
    ASSERT_TRUE(SaveAndTell(person, tree, pkg.Folder(), {pkg.Folder()}));
    EXPECT_EQ(pkg.ReadBytes("~Data.mdb"), firstData);
    EXPECT_EQ(pkg.ReadBytes("~TData.fam"), firstOutline);
    EXPECT_EQ(pkg.ReadBytes("TData.fam"), "Job\r\n\tMemo\r\n\tPlan\r\nBookmark\r\nRecycle Bin\r\n");
}

// However the package's own folder is written, a save there is in place: it keeps the
// backups, and a damaged file the load fell back from is set aside, not lost.
TEST_F(SaveDataTest, EverySpellingOfTheOwnFolderSavesInPlace) {
    SaveFirstVersion();
    const QString link = program.Path() + "/package-link";
    ASSERT_TRUE(QFile::link(pkg.Folder(), link));
    const QString parent = QFileInfo(pkg.Folder()).path(),
                  name = QFileInfo(pkg.Folder()).fileName();
    for (const QString& spelling :
         {pkg.Folder() + "/", parent + "//" + name, parent + "/./" + name + "/", link}) {
        SCOPED_TRACE(spelling.toStdString());
        TQvSaveData save(tree, spelling, {pkg.Folder()}, test::TestStorage());
        EXPECT_TRUE(save.InPlace());
    }
    TQvSaveData elsewhere(tree, program.Path(), {pkg.Folder()}, test::TestStorage());
    EXPECT_FALSE(elsewhere.InPlace());
    TQvSaveData fresh(tree, pkg.Folder(), {QString()}, test::TestStorage());
    EXPECT_FALSE(fresh.InPlace());
}

TEST_F(SaveDataTest, FirstSaveIntoAnEmptyFolderCreatesThePackage) {
    QTemporaryDir target;
    const QString folder = target.path() + "/new/package";
    ASSERT_TRUE(SaveAndTell(person, tree, folder, {pkg.Folder()}));
    EXPECT_EQ(QDir(folder + "/Tavlo").entryList(QDir::Files, QDir::Name),
              (QStringList{"Data.mdb", "TData.fam", "operateinfo"}));
    EXPECT_EQ(LoadBack(folder), DescribeTreeWithLinks(tree));
}

// A package written where none of its files is yet, plain or encrypted, is made durable
// with a sync a file, each before the marker that names them and before the file takes
// its name, and then a sync of the data folder and of the folders holding those the save
// made; no marker is left, it loads back, and a save over it, the usual way, writes it
// again as it was.
TEST_F(SaveDataTest, ANewPackageIsSyncedOnceAFileAndReadsBackAsAnyOther) {
    for (const QString password : {"", "secret"}) {
        SCOPED_TRACE(password.toStdString());
        QTemporaryDir target;
        const QString folder = target.path() + "/new/package";
        QStringList steps;
        {
            const FileFaults recorder = [&](FileStep step, const QString& path) {
                const QString name = QFileInfo(path).fileName();
                if (step == FileStep::Sync) steps << "sync " + name.section(".tavlo-new", 0, 0);
                if (step == FileStep::Rename && !name.contains(".tavlo-new"))
                    steps << "name " + name;
                if (step == FileStep::SyncFolder) steps << "folder " + path;
                return 0;
            };
            ASSERT_TRUE(SaveAndTell(person, tree, folder, {pkg.Folder(), password}, recorder));
        }

        EXPECT_EQ(steps, (QStringList{
                             "sync Data.mdb", "sync TData.fam", "sync operateinfo",
                             "sync save-commit.tavlo", "name save-commit.tavlo",
                             "folder " + folder + "/Tavlo", "name Data.mdb", "name TData.fam",
                             "name operateinfo", "folder " + folder + "/Tavlo", "folder " + folder,
                             "folder " + target.path() + "/new", "folder " + target.path()}));
        EXPECT_FALSE(QFileInfo::exists(folder + "/Tavlo/save-commit.tavlo"));
        TNodeTree loaded;
        ASSERT_EQ(TQvLoadData(loaded, folder, password, test::TestLoadOptions()).LoadPackage(),
                  TQvLoadData::Outcome::Loaded);
        EXPECT_EQ(DescribeTreeWithLinks(loaded), DescribeTreeWithLinks(tree));
        const auto bytes = [&](const QString& name) { return BytesOf(folder + "/Tavlo/" + name); };
        const QByteArray data = bytes("Data.mdb"), outline = bytes("TData.fam");
        ASSERT_TRUE(SaveAndTell(person, tree, folder, {folder, password}));
        EXPECT_EQ(bytes("~Data.mdb"), data);
        EXPECT_EQ(bytes("~TData.fam"), outline);
        if (password.isEmpty()) {  // sealed anew, an encrypted file differs at every save
            EXPECT_EQ(bytes("Data.mdb"), data);
            EXPECT_EQ(bytes("TData.fam"), outline);
        }
    }
}

// A new package whose save fails at a sync or at naming its files leaves each of its files
// whole under its name or not there. Before its marker is written that is a failure;
// after it, a reader finds the package whole, so the save succeeds with a warning that
// says why. The next save completes it.
TEST_F(SaveDataTest, ANewPackageFailingToBecomeDurableIsReportedAndRetried) {
    const struct {
        FileStep step;
        bool committed;  // the second such step comes after the marker
    } cases[] = {{FileStep::Sync, false}, {FileStep::Rename, true}, {FileStep::SyncFolder, true}};
    for (const auto [step, committed] : cases) {
        SCOPED_TRACE(int(step));
        person.ClearTexts();
        QTemporaryDir target;
        const QString folder = target.path() + "/package";
        bool saved = true;
        {
            // The second file fails, so the first one may be in place already.
            int seen = 0;
            saved = SaveAndTell(
                person, tree, folder, {pkg.Folder()}, [&](FileStep s, const QString& path) {
                    const bool placing = s != FileStep::Rename || !path.contains(".tavlo-new");
                    return s == step && placing && ++seen == 2 ? EIO : 0;
                });
        }

        EXPECT_EQ(saved, committed);
        ASSERT_EQ(person.Headlines().size(), 1);
        if (committed) {
            EXPECT_TRUE(person.LastText().startsWith("The change is made"));
        } else {
            EXPECT_EQ(person.Headlines(), QStringList{"Data Save Erro!"});
        }
        EXPECT_TRUE(person.LastText().contains(strerror(EIO))) << person.LastText().toStdString();
        const QStringList left = QDir(folder + "/Tavlo").entryList(QDir::Files | QDir::Hidden);
        if (left.contains("Data.mdb")) {
            EXPECT_TRUE(WholeDatabase(BytesOf(folder + "/Tavlo/Data.mdb")));
        }
        if (left.contains("TData.fam")) {
            EXPECT_EQ(BytesOf(folder + "/Tavlo/TData.fam"),
                      "Work\r\n\tMemo\r\n\tPlan\r\nBookmark\r\nRecycle Bin\r\n");
        }
        // Stopped among its renames, the save has its marker, which makes the staged
        // files stand in for those not yet in place: the package reads as saved.
        if (committed) {
            TNodeTree read;
            TQvLoadData::Options readOnly;
            readOnly.recoverInterruptedSave = false;
            ASSERT_EQ(
                TQvLoadData(read, folder, QString(), test::WithTestStorage(readOnly)).LoadPackage(),
                TQvLoadData::Outcome::Loaded);
            EXPECT_EQ(DescribeTreeWithLinks(read), DescribeTreeWithLinks(tree));
        }
        ASSERT_TRUE(SaveAndTell(person, tree, folder, {pkg.Folder()}));
        EXPECT_EQ(LoadBack(folder), DescribeTreeWithLinks(tree));
    }
}

TEST_F(SaveDataTest, HyperlinkFollowsItsRenamedTarget) {
    TNode* memo = tree.Root(0)->Child(0);
    TNode* plan = tree.Root(0)->Child(1);
    tree.SetLinkedNode(plan, 0, memo);
    tree.SetText(memo, "Notes");  // which moves it after the node link
    SaveFirstVersion();
    EXPECT_EQ(plan->FirstLink()->FPlaceName, "{Hyperlink} Work\\Notes");
    EXPECT_EQ(LoadBack(pkg.Folder()), DescribeTreeWithLinks(tree));
}

TEST_F(SaveDataTest, InPlaceWithoutAnyDatabaseWritesNothing) {
    pkg.WriteOutline({"Old"});
    const QString before = pkg.Snapshot();
    EXPECT_FALSE(SaveAndTell(person, tree, pkg.Folder(), {pkg.Folder()}));
    EXPECT_EQ(person.Headlines(), QStringList{"Data Save Erro!"});
    EXPECT_EQ(pkg.Snapshot(), before);
}

// Every step of a save failing in turn, with each error the system gives there (EXDEV:
// a folder that turned out to span two file systems): the package's files are in place
// throughout, and what the save reports is what readers see then: a failure ("Data Save
// Erro!" and why) leaves the old package untouched; a failure after the commit point is
// a success with a warning that says why, and readers see the new package. The tree is
// untouched, and the next try succeeds.
TEST_F(SaveDataTest, AnyFailingStepLeavesTheOldOrTheNewPackage) {
    SaveFirstVersion();
    ASSERT_TRUE(SaveAndTell(person, tree, pkg.Folder(), {pkg.Folder()}));  // the backups exist too
    const auto readerView = [&] {
        TNodeTree read;
        TQvLoadData::Options options;
        options.recoverInterruptedSave = false;
        TQvLoadData(read, pkg.Folder(), QString(), test::WithTestStorage(options)).LoadPackage();
        return DescribeTreeWithLinks(read);
    };
    const struct {
        FileStep step;
        int error;
    } faults[] = {
        {FileStep::Create, ENOSPC}, {FileStep::Write, ENOSPC}, {FileStep::Write, EFBIG},
        {FileStep::Sync, EIO},      {FileStep::Rename, EIO},   {FileStep::Rename, EXDEV},
        {FileStep::Link, EIO},      {FileStep::Remove, EIO},   {FileStep::SyncFolder, EIO}};
    int version = 0, sawFailed = 0, sawWarned = 0;
    for (const auto& fault : faults) {
        for (const char* file : {"Data.mdb", "TData.fam", "operateinfo", "~Data.mdb", "~TData.fam",
                                 "save-commit.tavlo", "Tavlo"}) {
            SCOPED_TRACE(std::string(file) + " step " + std::to_string(int(fault.step)) + " " +
                         strerror(fault.error));
            person.ClearTexts();
            const QString oldState = readerView();
            const QString before = pkg.Snapshot();
            tree.SetText(tree.Root(0), QStringLiteral("Version %1").arg(++version));
            const QString newState = DescribeTreeWithLinks(tree);
            bool hit = false;
            const bool saved = SaveAndTell(
                person, tree, pkg.Folder(), {pkg.Folder()}, [&](FileStep s, const QString& path) {
                    const bool fails =
                        s == fault.step && QFileInfo(path).fileName().startsWith(file);
                    hit |= fails;
                    return fails ? fault.error : 0;
                });
            for (const char* name : {"Data.mdb", "TData.fam", "operateinfo"})
                EXPECT_TRUE(QFileInfo(pkg.File(name)).isFile()) << name;
            EXPECT_EQ(readerView(), saved ? newState : oldState);
            EXPECT_EQ(DescribeTreeWithLinks(tree), newState);
            if (!hit) {  // this step is not taken for that file
                EXPECT_TRUE(saved);
                EXPECT_EQ(person.Texts(), QStringList());
                continue;
            }
            ASSERT_EQ(person.Texts().size(), 1);
            EXPECT_TRUE(person.LastText().contains(strerror(fault.error)))
                << person.LastText().toStdString();
            if (saved) {
                ++sawWarned;
                EXPECT_TRUE(
                    person.LastText().startsWith("The change is made, and every program "
                                                 "reading the package sees it"));
                EXPECT_EQ(person.AllShown().back().icon, PersonInterface::Icon::Warning);
            } else {
                ++sawFailed;
                EXPECT_EQ(person.Headlines(), QStringList{"Data Save Erro!"});
                EXPECT_EQ(pkg.Snapshot(), before);
            }
            ASSERT_TRUE(SaveAndTell(person, tree, pkg.Folder(), {pkg.Folder()}));
            EXPECT_EQ(readerView(), newState);
        }
    }
    EXPECT_GT(sawFailed, 0);
    EXPECT_GT(sawWarned, 0);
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
        saved = SaveAndTell(person, tree, pkg.Folder(), {pkg.Folder()});
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(person.Headlines(), QStringList{"Data Save Erro!"});
    EXPECT_EQ(pkg.Snapshot(), before);
    EXPECT_EQ(DescribeTreeWithLinks(tree), expected);
    ASSERT_TRUE(SaveAndTell(person, tree, pkg.Folder(), {pkg.Folder()}));
    EXPECT_EQ(LoadBack(pkg.Folder()), expected);
}

TEST_F(SaveDataTest, SaveAfterBackupLoadKeepsTheGoodBackups) {
    SaveFirstVersion();
    ASSERT_TRUE(SaveAndTell(person, tree, pkg.Folder(), {pkg.Folder()}));
    const QByteArray goodBackup = pkg.ReadBytes("~Data.mdb"),
                     goodOutline = pkg.ReadBytes("~TData.fam");
    pkg.WriteBytes("Data.mdb", "damaged");
    TNodeTree loaded;
    TQvLoadData loader(loaded, pkg.Folder(), QString(), test::TestLoadOptions());
    ASSERT_EQ(loader.LoadPackage(), TQvLoadData::Outcome::LoadedFromBackup);
    TQvSaveData save(loaded, pkg.Folder(), {pkg.Folder()}, test::TestStorage());
    save.KeepBackups(true);
    ASSERT_TRUE(save.WritePackage());
    EXPECT_EQ(pkg.ReadBytes("~Data.mdb"), goodBackup);
    EXPECT_EQ(pkg.ReadBytes("~TData.fam"), goodOutline);
    EXPECT_EQ(LoadBack(pkg.Folder()), DescribeTreeWithLinks(loaded));
    // The damaged file may hold links the backup lacks: it is set aside, not deleted.
    const QStringList damaged =
        QDir(pkg.DataFolder()).entryList({"Data.mdb.damaged-*"}, QDir::Files);
    ASSERT_EQ(damaged.size(), 1);
    EXPECT_EQ(pkg.ReadBytes(damaged[0]), "damaged");
    EXPECT_EQ(QDir(pkg.DataFolder()).entryList({"TData.fam.damaged-*"}, QDir::Files).size(), 1);
}

// Rows keyed beyond a short outline are not in the tree, so a save would drop them: it
// asks first, and keeps the files it replaces under a name that says why, and as the
// backups, as every save in place does.
TEST_F(SaveDataTest, DroppingUnmatchedLinksAsksAndKeepsTheReplacedFiles) {
    pkg.WriteOutline({"Work", "Bookmark", "Recycle Bin"});
    pkg.WriteRows({{0, 0, "Local OR LAN", "/a", ""}, {7, 0, "Local OR LAN", "/lost", ""}});
    pkg.WriteOperateInfo(pkg.Folder());
    TNodeTree loaded;
    TQvLoadData loader(loaded, pkg.Folder(), QString(), test::TestLoadOptions());
    ASSERT_EQ(loader.LoadPackage(), TQvLoadData::Outcome::Loaded);
    ASSERT_EQ(loader.UnmatchedLinkCount(), 1);
    const QString before = pkg.Snapshot();
    const QByteArray data = pkg.ReadBytes("Data.mdb");
    const QByteArray outline = pkg.ReadBytes("TData.fam");
    QStringList questions;
    const auto answer = [&](bool agree) {
        return [&questions, agree](const QString& question) {
            questions << question;
            return agree;
        };
    };

    TQvSaveData refused(loaded, pkg.Folder(), {pkg.Folder()}, test::TestStorage());
    refused.DropsUnmatchedLinks(1, answer(false));
    EXPECT_FALSE(refused.WritePackage());
    EXPECT_EQ(pkg.Snapshot(), before);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith("1 links of this package belong to no node"));

    TQvSaveData agreed(loaded, pkg.Folder(), {pkg.Folder()}, test::TestStorage());
    agreed.DropsUnmatchedLinks(1, answer(true));
    ASSERT_TRUE(agreed.WritePackage());
    const QStringList kept =
        QDir(pkg.DataFolder()).entryList({"Data.mdb.unmatched-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(pkg.ReadBytes(kept[0]), data);
    EXPECT_EQ(pkg.ReadBytes("~Data.mdb"), data);
    EXPECT_EQ(pkg.ReadBytes("~TData.fam"), outline);
    EXPECT_EQ(LoadBack(pkg.Folder()), DescribeTreeWithLinks(loaded));
}

// A rewritten file keeps the rights of the file it replaces; a new one gets 0600 when
// it belongs to an encrypted package, else what the umask allows.
TEST_F(SaveDataTest, FilesKeepTheirRightsAndNewSecretFilesArePrivate) {
    const auto rights = [&](const QString& name) {
        struct stat info {};
        EXPECT_EQ(::stat(QFile::encodeName(pkg.File(name)).constData(), &info), 0)
            << name.toStdString();
        return info.st_mode & 07777;
    };
    const mode_t mask = ::umask(022);
    SaveFirstVersion();
    for (const char* name : {"Data.mdb", "TData.fam", "operateinfo"}) {
        EXPECT_EQ(rights(name), 0644u) << name;
        ASSERT_EQ(::chmod(QFile::encodeName(pkg.File(name)).constData(), 0600), 0);
    }
    ASSERT_TRUE(SaveAndTell(person, tree, pkg.Folder(), {pkg.Folder()}));
    for (const char* name : {"Data.mdb", "TData.fam", "operateinfo", "~Data.mdb", "~TData.fam"})
        EXPECT_EQ(rights(name), 0600u) << name;

    QTemporaryDir target;
    const QString folder = target.path() + "/private";
    ASSERT_TRUE(SaveAndTell(person, tree, folder, {pkg.Folder(), "secret"}));
    ::umask(mask);
    for (const char* name : {"Data.mdb", "TData.fam", "operateinfo"}) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(folder + "/Tavlo/" + name).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u) << name;
    }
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
    // The lock file stays when its holder is killed, unlocked; the next writer takes it.
    const QStringList packageFiles{"Data.mdb",  "TData.fam",  "operateinfo",
                                   "~Data.mdb", "~TData.fam", ".tavlo.lock"};
    // Kill times spread over the whole length of a save (the slowest of three, measured
    // here) and beyond, so that some saves finish.
    qint64 slowest = 0;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        ASSERT_TRUE(SaveAndTell(person, newTree, pkg.Folder(), {pkg.Folder()}));
        slowest = std::max(slowest, timer.nsecsElapsed() / 1000);
        ASSERT_TRUE(SaveAndTell(person, tree, pkg.Folder(), {pkg.Folder()}));
    }
    auto killWindow = static_cast<unsigned>(slowest * 5 / 2) + 1;
    std::mt19937 rnd(12345);
    int sawOld = 0, sawNew = 0;
    for (int round = 0; round < 500; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveAndTell(person, newTree, pkg.Folder(), {pkg.Folder()});
            _exit(0);
        }
        usleep(rnd() % killWindow);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        TNodeTree loaded;
        ASSERT_EQ(
            TQvLoadData(loaded, pkg.Folder(), QString(), test::TestLoadOptions()).LoadPackage(),
            TQvLoadData::Outcome::Loaded)
            << round;
        const QString seen = DescribeTreeWithLinks(loaded);
        ASSERT_TRUE(seen == oldState || seen == newState) << round << "\n" << seen.toStdString();
        for (const QString& name : QDir(pkg.DataFolder()).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(packageFiles.contains(name)) << round << " left " << name.toStdString();
        if (seen == newState) {
            ++sawNew;
            ASSERT_TRUE(
                SaveAndTell(person, tree, pkg.Folder(), {pkg.Folder()}));  // back to the old one
        } else {
            ++sawOld;
        }
        // A forked save on a busy machine may outlast the window measured: widen it until
        // some saves finish.
        if (round % 100 == 99 && sawNew == 0) killWindow *= 2;
    }
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

}  // namespace
}  // namespace tavlo
