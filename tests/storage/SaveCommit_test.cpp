#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>

#include "common/AtomicFile.h"
#include "storage/SaveCommit.h"
#include "storage/StorageTestSupport.h"
#include "support/SpecialFiles.h"

namespace tavlo {
namespace {

using test::InChildProcess;
using test::KindName;
using test::MakeSpecial;
using test::SpecialKind;

// What a commit came to, as these tests tell it apart.
enum class Came { Abandoned, Done, Unfinished };

Came CameTo(const Outcome<SaveCommit::Committed>& committed) {
    if (!committed) return Came::Abandoned;
    return committed->unfinished ? Came::Unfinished : Came::Done;
}

class SaveCommitTest : public ::testing::Test {
  protected:
    void SetUp() override { WriteOldPackage(); }

    // Clears the folder of regular files first, so loops can call it again and start each round
    // without backups or leftovers of the last.
    void WriteOldPackage() {
        for (const QString& name : Files()) QFile::remove(dir.filePath(name));
        Write("Data.mdb", "old data");
        Write("TData.fam", "old outline");
        Write("operateinfo", "old info");
    }
    void Write(const QString& name, const QByteArray& content) {
        ASSERT_TRUE(WriteFileAtomically(dir.filePath(name), content));
    }
    // The placeholder keeps an absent file distinct from an empty one.
    QByteArray Read(const QString& name) const {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Each staged file holds its own name, so a file put in the wrong place would show in the
    // content.
    void Stage(SaveCommit& commit) {
        for (const auto& e : entries)
            ASSERT_TRUE(WriteFileAtomically(commit.StagedPath(e.name), "new " + e.name.toUtf8()));
    }
    // Hidden files are included so that no leftover escapes the exact lists and counts compared
    // with this.
    QStringList Files() const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // What a reader reads for each file of the set.
    QStringList ReaderView() const {
        QStringList seen;
        for (const auto& e : entries) {
            QFile file(SaveCommit::EffectivePath(dir.path(), e.name));
            seen << (file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                                    : QStringLiteral("<missing>"));
        }
        return seen;
    }

    QTemporaryDir dir;
    // Pairs a live name with the name its old file is kept under; an empty second name keeps no
    // copy, which is why operateinfo has no backup after a commit. The two views below follow this
    // order.
    const QList<SaveCommit::Entry> entries{
        {"Data.mdb", "~Data.mdb"}, {"TData.fam", "~TData.fam"}, {"operateinfo", ""}};
    const QStringList oldView{"old data", "old outline", "old info"};
    const QStringList newView{"new Data.mdb", "new TData.fam", "new operateinfo"};
};

TEST_F(SaveCommitTest, CommitPutsNewFilesInPlaceAndOldOnesAsBackups) {
    SaveCommit commit(dir.path());
    Stage(commit);
    ASSERT_EQ(CameTo(commit.Commit(entries)), Came::Done);
    EXPECT_EQ(ReaderView(), newView);
    EXPECT_EQ(Read("~Data.mdb"), "old data");
    EXPECT_EQ(Read("~TData.fam"), "old outline");
    EXPECT_EQ(Files(),
              (QStringList{"Data.mdb", "TData.fam", "operateinfo", "~Data.mdb", "~TData.fam"}));
}

TEST_F(SaveCommitTest, TwoSavesStageUnderNamesOfTheirOwn) {
    SaveCommit first(dir.path()), second(dir.path());
    EXPECT_NE(first.StagedPath("Data.mdb"), second.StagedPath("Data.mdb"));
    Stage(first);
    Stage(second);
    second.Abandon(entries);
    ASSERT_EQ(CameTo(first.Commit(entries)), Came::Done);
    EXPECT_EQ(ReaderView(), newView);
}

TEST_F(SaveCommitTest, UncommittedStagingIsDroppedAtRecovery) {
    SaveCommit commit(dir.path());
    Stage(commit);
    EXPECT_EQ(ReaderView(), oldView);
    ASSERT_TRUE(SaveCommit::Recover(dir.path()));
    EXPECT_EQ(ReaderView(), oldView);
    EXPECT_EQ(Files(), (QStringList{"Data.mdb", "TData.fam", "operateinfo"}));
}

TEST_F(SaveCommitTest, FailingMarkerLeavesTheOldPackage) {
    SaveCommit commit(dir.path(), [](FileStep step, const QString& path) {
        return step == FileStep::Write && path.endsWith("save-commit.tavlo") ? ENOSPC : 0;
    });
    Stage(commit);
    const Outcome<SaveCommit::Committed> committed = commit.Commit(entries);
    ASSERT_EQ(CameTo(committed), Came::Abandoned);
    const QString error = committed.Why().Text();
    EXPECT_TRUE(error.contains(strerror(ENOSPC))) << error.toStdString();
    EXPECT_EQ(ReaderView(), oldView);
    EXPECT_EQ(Files(), (QStringList{"Data.mdb", "TData.fam", "operateinfo"}));
}

// Every step of a commit (link, rename, sync, removal) failing in turn, with the errors
// a disk or a file system gives: before the marker nothing has changed and the commit
// says it was abandoned; after it, it says it is unfinished (or done, where a step has a
// way round the error), readers see the whole new set, and recovery finishes the save.
// Every file is under its own name throughout.
TEST_F(SaveCommitTest, EveryFailingStepLeavesTheLiveFilesAndRecoveryFinishes) {
    for (const int err : {EIO, EXDEV, ENOSPC}) {
        for (int failAt = 1;; ++failAt) {
            WriteOldPackage();
            int steps = 0;
            bool liveFilesThroughout = true;
            SaveCommit commit(dir.path(), [&](FileStep step, const QString&) {
                if (step == FileStep::Create || step == FileStep::Write) return 0;
                for (const char* name : {"Data.mdb", "TData.fam", "operateinfo"})
                    liveFilesThroughout &= QFile::exists(dir.filePath(name));
                return ++steps == failAt ? err : 0;
            });
            Stage(commit);
            const Came outcome = CameTo(commit.Commit(entries));
            EXPECT_TRUE(liveFilesThroughout) << err << " step " << failAt;
            if (steps < failAt) {  // every step ran
                EXPECT_EQ(outcome, Came::Done);
                break;
            }
            const QStringList seen = ReaderView();
            ASSERT_EQ(seen, outcome == Came::Abandoned ? oldView : newView)
                << err << " step " << failAt;
            ASSERT_TRUE(SaveCommit::Recover(dir.path()));
            EXPECT_EQ(ReaderView(), seen) << err << " step " << failAt;
            if (seen == newView) {
                EXPECT_EQ(Read("~Data.mdb"), "old data") << err << " step " << failAt;
                EXPECT_EQ(Read("~TData.fam"), "old outline") << err << " step " << failAt;
            }
            EXPECT_EQ(Files().size(), seen == newView ? 5 : 3) << Files().join(",").toStdString();
        }
    }
}

TEST_F(SaveCommitTest, AFileSetAsideKeepsItsNameAndTheBackupStays) {
    Write("~Data.mdb", "good backup");
    SaveCommit commit(dir.path());
    Stage(commit);
    ASSERT_EQ(CameTo(commit.Commit({{"Data.mdb", "", "Data.mdb.damaged-20261214-081500"},
                                    {"TData.fam", ""},
                                    {"operateinfo", ""}})),
              Came::Done);
    EXPECT_EQ(Read("Data.mdb"), "new Data.mdb");
    EXPECT_EQ(Read("Data.mdb.damaged-20261214-081500"), "old data");
    EXPECT_EQ(Read("~Data.mdb"), "good backup");
}

// A file both backed up and set aside is kept under both names, also when the commit is
// stopped after its marker and finished by recovery.
TEST_F(SaveCommitTest, AFileSetAsideIsBackedUpToo) {
    const QList<SaveCommit::Entry> setAside{{"Data.mdb", "~Data.mdb", "Data.mdb.unmatched-1"},
                                            {"TData.fam", "~TData.fam", "TData.fam.unmatched-1"},
                                            {"operateinfo", ""}};
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "whole");
        WriteOldPackage();
        SaveCommit commit(dir.path(), [&](FileStep step, const QString&) {
            return stopped && step == FileStep::Link ? EIO : 0;
        });
        Stage(commit);
        EXPECT_EQ(CameTo(commit.Commit(setAside)), stopped ? Came::Unfinished : Came::Done);
        ASSERT_TRUE(SaveCommit::Recover(dir.path()));
        EXPECT_EQ(ReaderView(), newView);
        for (const QString kept : {"~Data.mdb", "Data.mdb.unmatched-1"})
            EXPECT_EQ(Read(kept), "old data") << kept.toStdString();
        for (const QString kept : {"~TData.fam", "TData.fam.unmatched-1"})
            EXPECT_EQ(Read(kept), "old outline") << kept.toStdString();
    }
}

// No rename puts a file over a folder: a folder under any name the commit would give a
// file stops it before its marker, with nothing changed and the folder named, so that it
// cannot stop every later writer after the change was applied.
TEST_F(SaveCommitTest, AFolderWhereAFileGoesStopsTheCommitBeforeItsMarker) {
    const QList<SaveCommit::Entry> setAside{{"Data.mdb", "~Data.mdb", "Data.mdb.unmatched-1"},
                                            {"TData.fam", "~TData.fam"},
                                            {"operateinfo", ""}};
    for (const QString folder : {"~Data.mdb", "~TData.fam", "Data.mdb.unmatched-1"}) {
        SCOPED_TRACE(folder.toStdString());
        WriteOldPackage();
        ASSERT_TRUE(QDir(dir.path()).mkdir(folder));
        SaveCommit commit(dir.path());
        Stage(commit);
        const Outcome<SaveCommit::Committed> committed = commit.Commit(setAside);
        ASSERT_EQ(CameTo(committed), Came::Abandoned);
        EXPECT_EQ(committed.Why().Text(),
                  dir.filePath(folder) +
                      " is a folder where the package keeps a file; move it away and "
                      "try again.");
        EXPECT_EQ(ReaderView(), oldView);
        EXPECT_EQ(Files(), (QStringList{"Data.mdb", "TData.fam", "operateinfo"}));
        ASSERT_TRUE(QDir(dir.path()).rmdir(folder));
    }
}

// Anything but a regular file under the marker's or a staged file's name (a FIFO would
// stall a reader, a link to a device would become the package file) is never read and
// never put in place: the live files stay as they are, and a writer is told why.
TEST_F(SaveCommitTest, SpecialFilesUnderSaveNamesAreNeitherReadNorPutInPlace) {
    for (SpecialKind kind : {SpecialKind::Fifo, SpecialKind::LinkToZero, SpecialKind::Folder}) {
        SCOPED_TRACE(KindName(kind));
        WriteOldPackage();
        MakeSpecial(dir.filePath("save-commit.tavlo"), kind);
        EXPECT_EQ(ReaderView(), oldView);
        const std::optional<QString> recovered = InChildProcess([&] {
            return SaveCommit::Recover(dir.path()) ? QStringLiteral("recovered")
                                                   : QStringLiteral("failed");
        });
        EXPECT_TRUE(recovered) << "hung";
        QDir(dir.filePath("save-commit.tavlo")).removeRecursively();
        QFile::remove(dir.filePath("save-commit.tavlo"));

        ASSERT_TRUE(WriteFileAtomically(dir.filePath("save-commit.tavlo"),
                                        "Data.mdb/Data.mdb.tavlo-new-x/~Data.mdb\n"));
        MakeSpecial(dir.filePath("Data.mdb.tavlo-new-x"), kind);
        EXPECT_EQ(ReaderView(), oldView);
        const Done finished = SaveCommit::Recover(dir.path());
        EXPECT_FALSE(finished);
        if (!finished) {
            EXPECT_EQ(finished.Why().Text(),
                      dir.filePath("Data.mdb.tavlo-new-x") + " is not a regular file");
        }
        EXPECT_EQ(Read("Data.mdb"), "old data");
        QDir(dir.filePath("Data.mdb.tavlo-new-x")).removeRecursively();
        QFile::remove(dir.filePath("Data.mdb.tavlo-new-x"));
        QFile::remove(dir.filePath("save-commit.tavlo"));
    }
}

}  // namespace
}  // namespace tavlo
