/*
 * Compacts bloated databases in a temporary package and checks their size, rows, permissions and
 * the files left beside them. The first tests compact one file directly, some with a callback that
 * watches the file steps or makes one fail. The later ones run the compaction of a whole package,
 * where flags choose between the package's two databases and the scratch database in the program
 * folder. That run reports nothing back, so its effect is read from the files. It must pass over a
 * package locked by another process, but not one locked by this one.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QTemporaryDir>

#include "storage/Databasecompact.h"
#include "storage/PackageLock.h"
#include "storage/ProgramDatabases.h"
#include "storage/StorageTestSupport.h"
#include "support/LockingProcess.h"
#include "support/ProgramFolderFixture.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

using namespace test;

// A database with many rows of which most are deleted again, so compaction shrinks it.
void MakeBloated(const QString& path) {
    // SQLite keeps the pages of deleted rows in the file as free pages, so the file stays large.
    // Some 3000 rows of 200 characters make over 600,000 bytes, of which one row is still in use.
    std::string script =
        "create table Data (NodeAbsoluteIndex INTEGER, FileIndex INTEGER, FileDepositary TEXT, "
        "FPlaceName TEXT, FileDescription TEXT); begin;";
    // All the inserts share one transaction, which spares a commit to disk for each row.
    for (int i = 0; i < 3000; ++i)
        script += "insert into Data values (" + std::to_string(i) + ",0,'MAIL','" +
                  std::string(200, 'p') + "','');";
    script += "commit; delete from Data where NodeAbsoluteIndex > 0;";
    MakePlainDatabase(path, script.c_str());
}

// Each test gets its own package with a bloated Data.mdb and a ~Data.mdb made in the same way, and
// a program folder of its own for the scratch database.
class CompactTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid() && programFolder_.IsValid());
        package_ = dir_.filePath(QStringLiteral("package"));
        ASSERT_TRUE(QDir().mkpath(package_ + QStringLiteral("/Tavlo")));
        data_ = package_ + QStringLiteral("/Tavlo/Data.mdb");
        backup_ = package_ + QStringLiteral("/Tavlo/~Data.mdb");
        MakeBloated(data_);
        MakeBloated(backup_);
    }

    // The one row MakeBloated leaves, node 0, as ReadDataRows gives it.
    const QStringList kept_ = {QStringLiteral("0|0|MAIL|") + QString(200, u'p') + u'|'};
    QTemporaryDir dir_;
    QString package_;
    TemporaryProgramFolder programFolder_;
    // Members are initialised in the order they are declared, so this has to stay below
    // programFolder_, whose path it reads.
    const QString program_ = programFolder_.Path();
    QString data_;
    QString backup_;
};

TEST_F(CompactTest, PlainFileShrinksAndKeepsItsRows) {
    const qint64 before = QFileInfo(data_).size();
    EXPECT_EQ(TCompactDatabase(test::TestStorage()).TempPrefix(), QStringLiteral("~TEMPCOMPACT"));
    ASSERT_TRUE(TCompactDatabase(test::TestStorage()).CompactFile(data_, QString()));
    // One row in 3000 is left, so a quarter of the old size is a generous limit that does not
    // depend on the exact page layout.
    EXPECT_LT(QFileInfo(data_).size(), before / 4);
    EXPECT_TRUE(IsPlainSqlite(FileBytes(data_)));
    EXPECT_EQ(ReadDataRows(data_), kept_);
    // Only the two databases may remain: the temporary file must be gone.
    EXPECT_EQ(FolderEntries(package_ + QStringLiteral("/Tavlo")),
              QStringList({"Data.mdb", "~Data.mdb"}));
}

// A file without free pages, as every save writes one, is already as small as compaction
// makes it: it is left as it is instead of being written again.
TEST_F(CompactTest, AFileWithoutFreePagesIsNotWrittenAgain) {
    // This first run removes the free pages; the second one below is the one being tested.
    ASSERT_TRUE(TCompactDatabase(test::TestStorage()).CompactFile(data_, QString()));
    // A file that is written anew and renamed into place gets another inode even if its bytes are
    // the same, so comparing the bytes alone would not show a rewrite.
    const auto inode = [this] {
        struct stat info {};
        EXPECT_EQ(::stat(data_.toLocal8Bit().constData(), &info), 0);
        return info.st_ino;
    };
    const auto compacted = inode();
    const QByteArray bytes = FileBytes(data_);
    // Finding nothing to do counts as success.
    EXPECT_TRUE(TCompactDatabase(test::TestStorage()).CompactFile(data_, QString()));
    EXPECT_EQ(inode(), compacted);
    EXPECT_EQ(FileBytes(data_), bytes);
    EXPECT_EQ(ReadDataRows(data_), kept_);
}

TEST_F(CompactTest, APrivateFileStaysPrivate) {
    for (const QString& password : {QString(), QStringLiteral("secret")}) {
        // Each pass needs a newly bloated file. The one compacted in the pass before has no free
        // pages, so it would be left alone and its permissions would prove nothing.
        QFile::remove(data_);
        MakeBloated(data_);
        if (!password.isEmpty()) EncryptDatabase(data_, password);
        ASSERT_TRUE(QFile::setPermissions(data_, QFile::ReadOwner | QFile::WriteOwner));
        ASSERT_TRUE(TCompactDatabase(test::TestStorage()).CompactFile(data_, password));
        // Qt reports the rights of the owner and those of the current user separately. The test
        // owns the file, so read and write for the owner alone show up as four flags.
        EXPECT_EQ(QFile::permissions(data_),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser)
            << password.toStdString();
    }
}

TEST_F(CompactTest, EncryptedFileKeepsItsPasswordAndNeverLeavesPlaintext) {
    EncryptDatabase(data_, QStringLiteral("Pass1"));
    const qint64 before = QFileInfo(data_).size();
    QStringList plaintext;
    // Called at the file steps of the compaction, it looks through the folder each time for a file
    // readable as plain SQLite, so a temporary that exists only for a while is noticed too.
    // Returning 0 lets the step go ahead.
    const TCompactDatabase compact(TestStorage([&](FileStep, const QString&) {
        // The backup is passed over because SetUp leaves it unencrypted.
        for (const QString& name : FolderEntries(package_ + QStringLiteral("/Tavlo")))
            if (name != QLatin1String("~Data.mdb") &&
                IsPlainSqlite(FileBytes(package_ + QStringLiteral("/Tavlo/") + name)))
                plaintext << name;
        return 0;
    }));
    ASSERT_TRUE(compact.CompactFile(data_, QStringLiteral("Pass1")));
    EXPECT_TRUE(plaintext.isEmpty());
    EXPECT_LT(QFileInfo(data_).size(), before / 4);
    EXPECT_FALSE(IsPlainSqlite(FileBytes(data_)));
    EXPECT_EQ(ReadDataRows(data_, QStringLiteral("Pass1")), kept_);
}

TEST_F(CompactTest, ALeftoverTemporaryIsRemovedFirst) {
    // The temporary's name is the prefix followed by the name of the file being compacted, so a
    // crashed run leaves it exactly where the next one wants to write.
    const QString leftover = package_ + QStringLiteral("/Tavlo/~TEMPCOMPACTData.mdb");
    WriteBytes(leftover, "left over from a crash");
    ASSERT_TRUE(TCompactDatabase(test::TestStorage()).CompactFile(data_, QString()));
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_EQ(ReadDataRows(data_), kept_);
}

TEST_F(CompactTest, FailureLeavesTheFileAsItWasAndTellsNoOne) {
    ScriptedPerson person;
    const QString leftover = package_ + QStringLiteral("/Tavlo/~TEMPCOMPACTData.mdb");
    const QByteArray before = FileBytes(data_);
    // Lets the compaction get as far as the rename and makes that step fail with an I/O error, the
    // last moment at which the original is still in place.
    EXPECT_FALSE(TCompactDatabase(TestStorage([](FileStep step, const QString&) {
                     return step == FileStep::Rename ? EIO : 0;
                 })).CompactFile(data_, QString()));
    EXPECT_EQ(FileBytes(data_), before);
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EncryptDatabase(data_, QStringLiteral("Pass1"));
    // Encrypting changed the file, so the bytes to compare with are read anew before the wrong
    // password is tried.
    const QByteArray encrypted = FileBytes(data_);
    EXPECT_FALSE(
        TCompactDatabase(test::TestStorage()).CompactFile(data_, QStringLiteral("Wrong1")));
    EXPECT_EQ(FileBytes(data_), encrypted);
    // The third failure: content that is no database must also come through byte for byte.
    WriteBytes(data_, "not a database at all");
    EXPECT_FALSE(TCompactDatabase(test::TestStorage()).CompactFile(data_, QString()));
    EXPECT_EQ(FileBytes(data_), QByteArray("not a database at all"));
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_TRUE(person.Texts().isEmpty());
}

TEST_F(CompactTest, RunCompactsOnlyWhatTheFlagsAsk) {
    const QString scratch = EnsureScratchDatabase(program_);
    // Adds a table of 2000 rows with 300 random bytes each, about 600,000 bytes, and empties it
    // again, so the scratch database has free pages to give up.
    MakePlainDatabase(scratch,
                      "begin; create table Bloat (x);"
                      "with recursive n(i) as (select 1 union all select i+1 from n "
                      "where i < 2000) insert into Bloat select randomblob(300) from n;"
                      "commit; delete from Bloat;");
    // The sizes come in the order data, backup, scratch; mid(0, 2) below takes the two package
    // databases.
    const auto sizes = [&] {
        return QList<qint64>{QFileInfo(data_).size(), QFileInfo(backup_).size(),
                             QFileInfo(scratch).size()};
    };
    const QList<qint64> bloated = sizes();
    TTavloCompactDatabase(package_, QString(), {}, test::TestStorage()).Run();
    EXPECT_EQ(sizes(), bloated);  // a run that only read compacts nothing
    // The flags are tried one at a time. The package databases must still have their bloated size
    // after this run, or the last run could not show that its own flag shrinks them.
    TTavloCompactDatabase(package_, QString(), {.scratch = true}, test::TestStorage()).Run();
    EXPECT_EQ(sizes().mid(0, 2), bloated.mid(0, 2));
    EXPECT_LT(sizes()[2], bloated[2]);
    TTavloCompactDatabase(package_, QString(), {.package = true}, test::TestStorage()).Run();
    EXPECT_LT(sizes()[0], bloated[0]);
    EXPECT_LT(sizes()[1], bloated[1]);
}

TEST_F(CompactTest, RunUsesThePasswordForBothPackageDatabases) {
    EncryptDatabase(data_, QStringLiteral("Pass1"));
    EncryptDatabase(backup_, QStringLiteral("Pass1"));
    TTavloCompactDatabase(package_, QStringLiteral("Pass1"), {.package = true}, test::TestStorage())
        .Run();
    EXPECT_EQ(ReadDataRows(data_, QStringLiteral("Pass1")), kept_);
    EXPECT_EQ(ReadDataRows(backup_, QStringLiteral("Pass1")), kept_);
    // The bloated file has over 600,000 bytes, so this limit is met only if the backup was really
    // compacted and not skipped over its password.
    EXPECT_LT(QFileInfo(backup_).size(), 100000);
}

// Another program writing the package now would lose its save to the compacted copy.
TEST_F(CompactTest, RunLeavesAPackageHeldByAnotherProgramAlone) {
    // The lock is taken on the Tavlo folder inside the package, not on the package itself.
    const QString dataFolder = package_ + QStringLiteral("/Tavlo");
    LockingProcess other;
    ASSERT_TRUE(other.Hold(dataFolder));
    // The whole content is kept, not just the size, since a rewritten file could happen to have
    // the same length.
    const QByteArray data = FileBytes(data_);
    const QByteArray backup = FileBytes(backup_);
    TTavloCompactDatabase(package_, QString(), {.package = true}, test::TestStorage()).Run();
    EXPECT_EQ(FileBytes(data_), data);
    EXPECT_EQ(FileBytes(backup_), backup);

    other.Kill();  // gone: its lock is stale
    TTavloCompactDatabase(package_, QString(), {.package = true}, test::TestStorage()).Run();
    EXPECT_LT(QFileInfo(data_).size(), data.size() / 4);
    EXPECT_LT(QFileInfo(backup_).size(), backup.size() / 4);
    // Neither the dead process's lock nor a temporary file may stay behind in the folder.
    EXPECT_EQ(FolderEntries(dataFolder), QStringList({"Data.mdb", "~Data.mdb"}));
}

// The window holds the package it shows while the program ends.
TEST_F(CompactTest, RunCompactsThePackageThisProgramHolds) {
    // Held until the test ends, so the run meets a lock of its own process. It has to go ahead all
    // the same, or a package still shown in the window would never be compacted when the program
    // ends.
    const PackageLock window(package_ + QStringLiteral("/Tavlo"));
    ASSERT_TRUE(window.IsLocked());
    const qint64 before = QFileInfo(data_).size();
    TTavloCompactDatabase(package_, QString(), {.package = true}, test::TestStorage()).Run();
    EXPECT_LT(QFileInfo(data_).size(), before / 4);
}

}  // namespace
}  // namespace tavlo
