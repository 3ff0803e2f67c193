#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <utility>

#include "cli/CliTestSupport.h"
#include "common/AtomicFile.h"
#include "model/LinkPath.h"
#include "storage/PasswordChange.h"
#include "storage/SaveData.h"
#include "storage/StorageTestSupport.h"
#include "support/HotJournal.h"
#include "support/LockingProcess.h"
#include "support/ScriptedPerson.h"
#include "support/SpecialFiles.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using namespace test;

// ---- new over an existing package --------------------------------------------------

TEST(CliNewOverAPackage, IsRefusedUnlessConfirmedAndThenKeepsTheOldFiles) {
    SamplePackage package;
    const QString before = FolderState(package.Folder());
    const QByteArray oldData = package.ReadBytes("Data.mdb");
    const QByteArray oldOutline = package.ReadBytes("TData.fam");

    const CliRun refused = RunCli({"new", package.Folder()});

    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("already holds a package")) << refused.err.toStdString();
    EXPECT_EQ(FolderState(package.Folder()), before);

    const CliRun confirmed = RunCli({"new", package.Folder(), "--yes"});

    ASSERT_EQ(confirmed.exitCode, 0) << confirmed.err.toStdString();
    EXPECT_EQ(NodeNames(ShowJson(package.Folder())), QStringList({"Bookmark", "Recycle Bin"}));
    EXPECT_EQ(package.ReadBytes("~Data.mdb"), oldData);
    EXPECT_EQ(package.ReadBytes("~TData.fam"), oldOutline);
}

// ---- two writers -------------------------------------------------------------------

// Every writing command refuses a package another program holds, names that program
// and touches nothing.
TEST(CliSecondWriter, IsToldWhoHoldsThePackageAndChangesNothing) {
    SamplePackage package;
    LockingProcess other;
    ASSERT_TRUE(other.Started());
    ASSERT_TRUE(other.Hold(package.DataFolder()));
    const QString before = FolderState(package.Folder());
    const struct {
        QStringList arguments;
        QByteArray input;
    } writers[] = {{{"resave", package.Folder()}, {}},
                   {{"new", package.Folder(), "--yes"}, {}},
                   {{"passwd", package.Folder()}, "\nsecret42\nsecret42\n"},
                   {{"add", package.Folder(), "", "New"}, {}},
                   {{"rename", package.Folder(), "Work", "Job"}, {}},
                   {{"rm", package.Folder(), "Work"}, {}},
                   {{"mv", package.Folder(), "Work\\Site", ""}, {}}};
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.arguments.join(' ').toStdString());
        const CliRun run = RunCli(writer.arguments, writer.input);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains("is in use by " + other.HolderText()))
            << run.err.toStdString();
        EXPECT_EQ(FolderState(package.Folder()), before);
    }
    // Readers take no lock.
    EXPECT_EQ(RunCli({"stat", package.Folder()}).exitCode, 0);

    other.Kill();  // a holder that is gone holds nothing
    EXPECT_EQ(RunCli({"resave", package.Folder()}).exitCode, 0);
}

// Where no lock can be made (a folder stands in the lock file's place, as a read-only
// medium would refuse it), writers say so instead of naming a holder; readers read.
TEST(CliUnlockablePackage, WritersSayWhyAndReadersRead) {
    SamplePackage package;
    ASSERT_TRUE(QDir(package.DataFolder()).mkdir(".tavlo.lock"));
    const QString before = FolderState(package.Folder());
    const CliRun run = RunCli({"resave", package.Folder()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("The package in " + package.DataFolder() + " cannot be locked: "))
        << run.err.toStdString();
    EXPECT_EQ(FolderState(package.Folder()), before);
    EXPECT_EQ(RunCli({"stat", package.Folder()}).exitCode, 0);
}

// ---- a reader during saves ---------------------------------------------------------

// Saves two versions in turn, in another process, until killed.
class SavingProcess {
  public:
    explicit SavingProcess(const QString& folder) {
        pid_ = fork();
        if (pid_ != 0) return;
        TNodeTree versions[2];
        BuildTree(versions[0], {"Alpha|MAIL|mailto:a@example.org", "Bookmark|Book Mark|",
                                "Recycle Bin|Recycle Station|"});
        BuildTree(versions[1], {"Beta", "\tGamma|MAIL|mailto:g@example.org", "Bookmark|Book Mark|",
                                "Recycle Bin|Recycle Station|"});
        for (int i = 0;; i ^= 1) TQvSaveData(versions[i], folder, {folder}).WritePackage();
    }
    ~SavingProcess() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }

  private:
    pid_t pid_ = -1;
};

TEST(CliReaderDuringSaves, SeesTheOldOrTheNewPackageAndWritesNothing) {
    SamplePackage package;
    const QStringList alpha{"Alpha", "Bookmark", "Recycle Bin"};
    const QStringList beta{"Beta", "Gamma", "Bookmark", "Recycle Bin"};
    const SavingProcess saving(package.Folder());
    int read = 0;
    for (int i = 0; i < 25; ++i) {
        SCOPED_TRACE(i);
        const CliRun run = RunCli({"show", package.Folder(), "--json"});
        // Saves without a pause may keep a reader from ever reading one whole version:
        // it then says so and shows nothing.
        if (run.exitCode == 1 && run.err.contains("was saved again while it was read")) {
            EXPECT_EQ(run.out, "");
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QJsonObject shown = QJsonDocument::fromJson(run.out.toUtf8()).object();
        const QStringList names = NodeNames(shown);
        if (names ==
            QStringList({"Work", "Notes \"ä\"", "Deep", "Site", "Bookmark", "Recycle Bin"}))
            continue;  // the first save has not finished yet
        ASSERT_TRUE(names == alpha || names == beta) << names.join('|').toStdString();
        // Links come from the same save as the outline.
        const QJsonObject first = shown["nodes"][names == alpha ? 0 : 1].toObject();
        EXPECT_EQ(first["links"][0]["path"].toString(),
                  names == alpha ? "mailto:a@example.org" : "mailto:g@example.org");
        EXPECT_EQ(run.err, "");
        ++read;
    }
    EXPECT_GT(read, 0);
}

// ---- a save cut off between its renames ---------------------------------------------

// Earlier versions renamed Data.mdb to ~Data.mdb before putting the new one in place; one
// killed in between left no Data.mdb. Readers read the committed files, writers finish
// the save, and nobody is refused for the missing file.
TEST(CliSaveCutOffBetweenRenames, IsReadByReadersAndFinishedByTheNextWriter) {
    SamplePackage package;
    package.StageCommittedSave();
    QFile::remove(package.File("~Data.mdb"));
    ASSERT_TRUE(QFile::rename(package.File("Data.mdb"), package.File("~Data.mdb")));
    const QString cutOff = FolderState(package.Folder());

    EXPECT_EQ(RunCli({"stat", package.Folder()}).out, "nodes 3\nlinks 3\n");
    EXPECT_NE(RunCli({"check", package.Folder()}).exitCode, -1);
    EXPECT_EQ(FolderState(package.Folder()), cutOff);

    const CliRun resave = RunCli({"resave", package.Folder()});
    ASSERT_EQ(resave.exitCode, 0) << resave.err.toStdString();
    EXPECT_EQ(package.Rows(), QStringList({"0|0|MAIL|mailto:staged@example.org|", "1|0|Book Mark||",
                                           "2|0|Recycle Station||"}));
    EXPECT_EQ(NodeNames(ShowJson(package.Folder())),
              QStringList({"Staged", "Bookmark", "Recycle Bin"}));
}

// ---- what a save keeps -----------------------------------------------------------

// A save that drops links no node of the outline takes sets the files it replaces aside,
// and keeps them as the backups too, as every save in place does, so that a file damaged
// later has them to fall back on.
TEST(CliResaveDroppingLinks, KeepsTheBackupsBesidesTheFilesSetAside) {
    SamplePackage package;
    package.WriteRows({{1, 0, "Local OR LAN", package.LinkedFile(), ""},
                       {4, 0, "Book Mark", "", ""},
                       {5, 0, "Recycle Station", "", ""},
                       {9, 0, "Local OR LAN", "/beyond/the/outline", ""}});
    const QByteArray data = package.ReadBytes("Data.mdb");
    const QByteArray outline = package.ReadBytes("TData.fam");

    const CliRun resave = RunCli({"resave", package.Folder(), "--yes"});

    ASSERT_EQ(resave.exitCode, 0) << resave.err.toStdString();
    EXPECT_EQ(package.ReadBytes("~Data.mdb"), data);
    EXPECT_EQ(package.ReadBytes("~TData.fam"), outline);
    for (const auto& [pattern, bytes] :
         {std::pair{"Data.mdb.unmatched-*", data}, std::pair{"TData.fam.unmatched-*", outline}}) {
        const QStringList kept = QDir(package.DataFolder()).entryList({pattern}, QDir::Files);
        ASSERT_EQ(kept.size(), 1) << pattern;
        EXPECT_EQ(package.ReadBytes(kept[0]), bytes) << pattern;
    }
    EXPECT_FALSE(package.Rows().join('\n').contains("/beyond/the/outline"));
}

// ---- a folder where a backup goes --------------------------------------------------

// No rename puts a file over a folder. A folder named like a backup stops every writer
// before it changes anything, saying so and naming the folder, instead of applying the
// change and then reporting it failed, which a person would repeat: once the folder is
// gone, the repeated replacement is applied once.
TEST(CliFolderUnderABackupName, StopsWritersBeforeAnyChangeAndIsNamed) {
    for (const char* name : {"~Data.mdb", "~TData.fam"}) {
        SCOPED_TRACE(name);
        SamplePackage package;
        ASSERT_TRUE(QFile::remove(package.File(name)));
        ASSERT_TRUE(QDir().mkdir(package.File(name)));
        const QStringList rows = package.Rows();
        const QStringList shown = NodeNames(ShowJson(package.Folder()));
        const QByteArray outline = package.ReadBytes("TData.fam");
        const QStringList replace{"replace", package.Folder(), "file.txt", "file.txt.old"};
        for (const QStringList& arguments :
             {replace, QStringList{"add", package.Folder(), "", "New"},
              QStringList{"resave", package.Folder()}}) {
            SCOPED_TRACE(arguments.join(' ').toStdString());
            const CliRun run = RunCli(arguments);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.contains("Data Save Erro!")) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(package.File(name) +
                                         " is a folder where the package keeps a file; move it "
                                         "away and try again."))
                << run.err.toStdString();
            EXPECT_EQ(package.Rows(), rows);
            EXPECT_EQ(package.ReadBytes("TData.fam"), outline);
            EXPECT_EQ(NodeNames(ShowJson(package.Folder())), shown);
        }

        ASSERT_TRUE(QDir().rmdir(package.File(name)));
        const CliRun again = RunCli(replace);
        ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
        QStringList paths;
        for (const QString& row : package.Rows())
            if (row.contains("file.txt")) paths << row.section('|', 3, 3);
        EXPECT_EQ(paths, QStringList{package.LinkedFile() + ".old"});
    }
}

// ---- a password change left for the next writer -------------------------------------

// A password change whose commit could not put the files in place yet is made: it says
// so with a warning, and every reader and writer takes the new password. Without it,
// show does not fall back to the older backup, and add does not save over the package.
TEST(CliPasswordChangeLeftUnfinished, IsTheNewPasswordForEveryReaderAndWriter) {
    SamplePackage package;
    package.WriteOutline({"Older backup", "Bookmark", "Recycle Bin"}, "~TData.fam");
    package.WriteRows({{1, 0, "Book Mark", "", ""}, {2, 0, "Recycle Station", "", ""}},
                      "~Data.mdb");
    const QStringList newest = NodeNames(ShowJson(package.Folder()));
    ScriptedPerson person;
    // Production key derivation: tavlo-cli reads nothing weaker.
    StorageOptions failingRename;
    failingRename.faults = [](FileStep step, const QString& path) {
        return step == FileStep::Rename && QFileInfo(path).fileName() == "Data.mdb" ? EIO : 0;
    };
    ASSERT_TRUE(TellResult(
        person, ChangePasswordIn(package.Folder(), {}, "secret42", person, failingRename)));
    ASSERT_EQ(person.Texts().size(), 2);
    EXPECT_EQ(person.AllShown().back().icon, PersonInterface::Icon::Warning);
    EXPECT_TRUE(person.LastText().contains(strerror(EIO)));
    ASSERT_TRUE(IsPlainSqlite(package.ReadBytes("Data.mdb")));  // not in place yet

    for (const QStringList& arguments :
         {QStringList{"show", package.Folder()}, QStringList{"stat", package.Folder()},
          QStringList{"add", package.Folder(), "", "Private"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_FALSE(run.out.contains("Older backup")) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains("needs a password")) << run.err.toStdString();
    }
    EXPECT_EQ(NodeNames(ShowJson(package.Folder(), {"--password-stdin"}, "secret42\n")), newest);

    const CliRun added =
        RunCli({"add", package.Folder(), "", "Private", "--password-stdin"}, "secret42\n");
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    for (const char* name : {"Data.mdb", "~Data.mdb"})
        EXPECT_FALSE(IsPlainSqlite(package.ReadBytes(name))) << name;
    EXPECT_TRUE(NodeNames(ShowJson(package.Folder(), {"--password-stdin"}, "secret42\n"))
                    .contains("Private"));
}

// ---- what a reader leaves ----------------------------------------------------------

// A write killed mid-transaction leaves a hot journal: the reading commands leave it
// and the database byte for byte as they are.
TEST(CliReaders, LeaveAnUnfinishedWriteJournalAlone) {
    SamplePackage package;
    LeaveHotJournal(package.File("Data.mdb"));
    const QString before = FolderState(package.Folder());
    for (const QStringList& arguments :
         {QStringList{"show", package.Folder()}, QStringList{"stat", package.Folder()},
          QStringList{"check", package.Folder()}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const CliRun run = RunCli(arguments);
        EXPECT_NE(run.exitCode, -1);
        EXPECT_EQ(FolderState(package.Folder()), before);
    }
}

// A FIFO or a device in place of a package file neither hangs nor floods a command: it
// fails, naming the file.
TEST(CliReaders, RefuseSpecialFilesWithoutHanging) {
    for (const char* name : {"TData.fam", "Data.mdb", "operateinfo"}) {
        for (SpecialKind kind : {SpecialKind::Fifo, SpecialKind::LinkToZero}) {
            SCOPED_TRACE(std::string(name) + " as " + KindName(kind));
            SamplePackage package;
            QFile::remove(package.File(QStringLiteral("~") + name));
            MakeSpecial(package.File(name), kind);
            for (const char* command : {"show", "stat", "check", "resave"}) {
                const CliRun run = RunCli({command, package.Folder()});
                EXPECT_EQ(run.exitCode, 1) << command << "\n" << run.err.toStdString();
            }
        }
    }
}

// ---- encrypted packages ------------------------------------------------------------

// After every kind of save of an encrypted package no file of its folder and no file
// of the temporary folder holds a link path in the clear, and the package still asks
// for its password.
TEST(CliEncryptedPackage, NoSaveWritesALinkPathInTheClear) {
    SamplePackage package;
    QTemporaryDir temp;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", temp.path());
    const QByteArray secret = "https://example.org/";  // a link path of the sample
    const auto expectNoPlaintext = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(FilesHolding(package.DataFolder(), secret), QStringList());
        EXPECT_EQ(FilesHolding(temp.path(), secret), QStringList());
        EXPECT_EQ(RunCli({"stat", package.Folder()}).exitCode, 1);  // no password, no links
    };

    ASSERT_EQ(RunCli({"passwd", package.Folder()}, "\nsecret42\nsecret42\n", environment).exitCode,
              0);
    expectNoPlaintext("passwd");
    for (int i = 0; i < 2; ++i) {  // the second one replaces the backups too
        const CliRun run =
            RunCli({"resave", package.Folder(), "--password-stdin"}, "secret42\n", environment);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        expectNoPlaintext("resave");
    }
    const QJsonObject shown = ShowJson(package.Folder(), {"--password-stdin"}, "secret42\n");
    const qsizetype site = NodeNames(shown).indexOf("Site");  // resave writes sibling order
    ASSERT_GE(site, 0);
    EXPECT_EQ(shown["nodes"][site]["links"][0]["path"].toString(), QString::fromUtf8(secret));

    QTemporaryDir fresh;
    const CliRun created =
        RunCli({"new", fresh.path(), "--password-stdin"}, "secret42\n", environment);
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_FALSE(IsPlainSqlite(FileBytes(fresh.path() + "/Tavlo/Data.mdb")));
    EXPECT_EQ(RunCli({"stat", fresh.path()}).exitCode, 1);
}

// ---- why a database did not open ----------------------------------------------------

// A wrong password, a damaged database and a missing one each say what happened, under
// the connection message, and fail with exit status 1.
TEST(CliConnectionErrors, EachCauseIsNamed) {
    const struct {
        const char* name;
        std::function<void(SamplePackage&)> spoil;
        QByteArray input;
        const char* cause;
    } cases[] = {
        {"wrong password",
         [](SamplePackage& p) {
             ASSERT_EQ(RunCli({"passwd", p.Folder()}, "\nsecret42\nsecret42\n").exitCode, 0);
         },
         "secret43\n", "Wrong password for "},
        {"no password",
         [](SamplePackage& p) {
             ASSERT_EQ(RunCli({"passwd", p.Folder()}, "\nsecret42\nsecret42\n").exitCode, 0);
         },
         {},
         " needs a password"},
        {"damaged",
         [](SamplePackage& p) { p.WriteBytes("Data.mdb", QByteArray(4096, 'x')); },
         {},
         "file is not a database"},
        {"damaged encrypted",
         [](SamplePackage& p) {
             ASSERT_EQ(RunCli({"passwd", p.Folder()}, "\nsecret42\nsecret42\n").exitCode, 0);
             QByteArray bytes = p.ReadBytes("Data.mdb");
             bytes[bytes.size() - 20] = char(bytes[bytes.size() - 20] ^ 1);
             p.WriteBytes("Data.mdb", bytes);
         },
         "secret42\n", " was changed or damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SamplePackage package;
        QFile::remove(package.File("~Data.mdb"));  // no backup to fall back to
        QFile::remove(package.File("~TData.fam"));
        c.spoil(package);
        QStringList arguments{"stat", package.Folder()};
        if (!c.input.isEmpty()) arguments << "--password-stdin";
        const CliRun run = RunCli(arguments, c.input);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains("Database connected error!\n")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.cause)) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("MDAC")) << run.err.toStdString();
    }
}

}  // namespace
}  // namespace tavlo
