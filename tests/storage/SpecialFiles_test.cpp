/*
 * Puts FIFOs, folders, links and the like where a package expects plain files, then checks that
 * lookups and opens refuse them with the right message. Opens that might block run in a child
 * process, so a hang there comes back as an empty result the test can assert on. The later tests
 * use the same fixture package to cover the size limit of encrypted databases, read-only opens and
 * a leftover write journal. Where a refusal must change nothing, the file's bytes are taken
 * beforehand and compared afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "model/NodeTree.h"
#include "storage/Connection.h"
#include "storage/Database.h"
#include "storage/EncryptedDatabase.h"
#include "storage/LoadData.h"
#include "storage/PackagePath.h"
#include "storage/StorageTestSupport.h"
#include "support/HotJournal.h"
#include "support/PackageFixture.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPerson.h"
#include "support/SpecialFiles.h"

namespace tavlo {
namespace {

using namespace test;

// Each of these is replaced in turn while the other two stay usable. The tests look them up in
// upper case too, for example DATA.MDB for Data.mdb, and need a file system that keeps the two
// names apart.
const char* const kRequiredFiles[] = {"Data.mdb", "operateinfo", "TData.fam"};

const char* ErrorName(OpenError error) {
    switch (error) {
        case OpenError::None:
            return "None";
        case OpenError::MissingFile:
            return "MissingFile";
        case OpenError::Damaged:
            return "Damaged";
        case OpenError::NeedsPassword:
            return "NeedsPassword";
        case OpenError::WrongPassword:
            return "WrongPassword";
        case OpenError::IoError:
            return "IoError";
    }
    // Reached only by a value that is none of the enumerators. The switch has no default, so a
    // compiler can warn when a new one lacks its case.
    return "?";
}

// How an open of the file ends, in a child process: "opened", or the error and its
// text; none when it hung or died.
std::optional<QString> OpenInChild(const QString& path, Access access,
                                   const QString& password = {}) {
    // The connection is created inside the child, so a blocked open cannot stall the test run. The
    // lambda captures by value and hands back one string, for example "MissingFile: No file
    // /x/Data.mdb".
    return InChildProcess([=] {
        TQvConnection connection(test::TestStorage());
        const bool opened = access == Access::ReadOnly ? connection.OpenReadOnly(path, password)
                                                       : connection.Open(path, password);
        return opened ? QStringLiteral("opened")
                      : QStringLiteral("%1: %2").arg(ErrorName(connection.Error()),
                                                     connection.ErrorText());
    });
}

class SpecialPackageFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        pkg_.WriteOutline({"Work", "\tMemo", "Bookmark", "Recycle Bin"});
        pkg_.WriteRows({{1, 0, "Local OR LAN", "/docs/memo.txt", ""},
                        {2, 0, "Book Mark", "", ""},
                        {3, 0, "Recycle Station", "", ""}});
        pkg_.WriteOperateInfo(pkg_.Folder());
    }

    PackageFixture pkg_;
    ScriptedPerson person_;
};

TEST_F(SpecialPackageFiles, OnlyARegularFileCountsAsAPackageFile) {
    for (const char* name : kRequiredFiles) {
        // The real file is kept under another name, to be copied and linked to below. By the end
        // of each round the package name is a link to it, so the package is complete again before
        // the next file is tried.
        const QString original = pkg_.File(name) + ".real";
        ASSERT_TRUE(QFile::rename(pkg_.File(name), original));
        for (SpecialKind kind : kSpecialKinds) {
            SCOPED_TRACE(std::string(name) + " as " + KindName(kind));
            // Nothing is deleted between kinds, so the loop relies on MakeSpecial replacing
            // whatever the name held in the round before.
            MakeSpecial(pkg_.File(name), kind);
            EXPECT_EQ(FindFileNoCase(pkg_.DataFolder(), name), QString());
            EXPECT_EQ(FindFileNoCase(pkg_.DataFolder(), QString(name).toUpper()), QString());
            EXPECT_FALSE(CheckPackagePath(pkg_.Folder(), QString()));
            // A regular file of the same name in another case is the one taken.
            const QString other = pkg_.DataFolder() + "/" + QString(name).toUpper();
            // Now two names differ only in case, such as a FIFO Data.mdb and a regular DATA.MDB.
            // The exact match must lose to the regular file, and the package counts as complete
            // again.
            ASSERT_TRUE(QFile::copy(original, other));
            EXPECT_EQ(FindFileNoCase(pkg_.DataFolder(), name), other);
            EXPECT_TRUE(CheckPackagePath(pkg_.Folder(), QString()));
            // Without this the next kind would start with a regular file to fall back on, and the
            // checks for an empty result would fail.
            ASSERT_TRUE(QFile::remove(other));
        }
        MakeLink(pkg_.File(name), original);  // a link to a regular file is one
        // The lookup answers with the link's own path, not with the ".real" file it points to.
        EXPECT_EQ(FindFileNoCase(pkg_.DataFolder(), name), pkg_.File(name));
        const Outcome<QString> checked = CheckPackagePath(pkg_.Folder(), QString());
        ASSERT_TRUE(checked) << checked.Why().Text().toStdString();
        EXPECT_EQ(*checked, pkg_.Folder());
    }
    EXPECT_TRUE(person_.AllShown().empty());
}

TEST_F(SpecialPackageFiles, ADatabaseThatIsNoRegularFileIsRefusedWithoutHanging) {
    const QString path = pkg_.File("Data.mdb");
    for (SpecialKind kind : kSpecialKinds) {
        MakeSpecial(path, kind);
        // Both modes are tried because OpenInChild calls a different method for each.
        for (Access access : {Access::ReadWrite, Access::ReadOnly}) {
            SCOPED_TRACE(std::string(KindName(kind)) +
                         (access == Access::ReadOnly ? ", read-only" : ", read-write"));
            const std::optional<QString> result = OpenInChild(path, access);
            ASSERT_TRUE(result) << "hung or crashed";
            // A link to nowhere counts as a missing file, while the other kinds exist and are
            // refused for what they are.
            if (kind == SpecialKind::DanglingLink)
                EXPECT_EQ(*result, "MissingFile: No file " + path);
            else
                EXPECT_TRUE(result->startsWith("IoError: " + path + " is not a regular file"))
                    << result->toStdString();
        }
    }
}

// SQLite looks for the journal by name at the first read; a FIFO there blocked it.
TEST_F(SpecialPackageFiles, AJournalThatIsNoRegularFileIsRefusedWithoutHanging) {
    const QString journal = pkg_.File("Data.mdb-journal");
    for (SpecialKind kind : {SpecialKind::Fifo, SpecialKind::LinkToZero, SpecialKind::Folder}) {
        MakeSpecial(journal, kind);
        for (Access access : {Access::ReadWrite, Access::ReadOnly}) {
            SCOPED_TRACE(KindName(kind));
            // The database itself is intact here, so only the journal can cause the refusal, and
            // the message has to name the journal's path rather than the database's.
            const std::optional<QString> result = OpenInChild(pkg_.File("Data.mdb"), access);
            ASSERT_TRUE(result) << "hung or crashed";
            EXPECT_EQ(*result, "IoError: " + journal + " is not a regular file");
        }
    }
}

// An encrypted database is read whole and decrypted in memory: a file of many gigabytes
// (here sparse, costing no disk) is refused before it is read.
TEST_F(SpecialPackageFiles, AnEncryptedDatabaseLargerThanTheLimitIsNotRead) {
    const QString path = pkg_.File("Data.mdb");
    // One byte over is the smallest size that must be refused. The error carries the limit, not
    // the file's size.
    MakeSparseFile(path, kMaxEncryptedDatabaseSize + 1, "TAVLOENC");
    const std::optional<QString> result = OpenInChild(path, Access::ReadOnly, "secret");
    ASSERT_TRUE(result) << "hung or crashed";
    EXPECT_EQ(*result, "IoError: " + path + " is larger than " +
                           QString::number(kMaxEncryptedDatabaseSize) + " bytes");
}

// Lowers the limit so that a test can reach it with a small file instead of one of many gigabytes.
StorageOptions LimitedTo(qint64 bytes) {
    StorageOptions options = TestStorage();
    options.maxEncryptedSize = bytes;
    return options;
}

// What cannot be read back is not written either: a save that would grow the file past
// the limit fails and leaves the file as it was.
TEST_F(SpecialPackageFiles, AnEncryptedDatabaseIsNeverWrittenLargerThanTheLimit) {
    const QString path = pkg_.File("Data.mdb");
    EncryptDatabase(path, "secret");
    const QByteArray before = FileBytes(path);
    // One byte less than the file's present size, so the refusal already comes at the open.
    TQvConnection tooSmall(LimitedTo(before.size() - 1));
    EXPECT_FALSE(tooSmall.Open(path, "secret"));
    EXPECT_EQ(tooSmall.ErrorText(),
              path + " is larger than " + QString::number(before.size() - 1) + " bytes");

    // With 1000 bytes to spare the open succeeds, and the limit can only be hit by what is added
    // afterwards.
    const auto connection = std::make_shared<TQvConnection>(LimitedTo(before.size() + 1000));
    ASSERT_TRUE(connection->Open(path, "secret")) << connection->ErrorText().toStdString();
    ASSERT_TRUE(connection->BeginTransaction());
    // Each of the three rows is copied with 8000 hex digits, as 4000 random bytes give two digits
    // each. That adds about 24000 bytes, far beyond the 1000 to spare. The insert itself succeeds,
    // and it is the commit that must fail.
    ASSERT_TRUE(RunSql(connection,
                       "insert into Data select NodeAbsoluteIndex + 10, 0, "
                       "'Local OR LAN', hex(randomblob(4000)), '' from Data"));
    EXPECT_FALSE(connection->Commit());
    EXPECT_TRUE(connection->ErrorText().startsWith(path + " would be larger than "))
        << connection->ErrorText().toStdString();
    EXPECT_EQ(FileBytes(path), before);
}

TEST_F(SpecialPackageFiles, AnEncryptedDatabaseOpenedReadOnlyIsNeverWritten) {
    const QString path = pkg_.File("Data.mdb");
    EncryptDatabase(path, "secret");
    const QByteArray before = FileBytes(path);
    auto connection = std::make_shared<TQvConnection>(test::TestStorage());
    ASSERT_TRUE(connection->OpenReadOnly(path, "secret"));
    // A second connection reads the rows while the first is still open. A failed open would return
    // a single line of text, so a size of 3 shows that the rows were really read.
    EXPECT_EQ(ReadDataRows(path, "secret").size(), 3);
    // Persist and SaveWithPassword are both tried, since either could replace the file, and both
    // must report failure.
    EXPECT_FALSE(connection->Persist());
    EXPECT_FALSE(connection->SaveWithPassword("other"));
    EXPECT_EQ(FileBytes(path), before);
}

// A write killed mid-transaction leaves a hot journal. Only a connection allowed to
// write rolls it back; a read-only one must leave both files alone and say why it
// cannot read.
TEST_F(SpecialPackageFiles, AHotJournalStopsAReadOnlyOpenAndStaysAsItIs) {
    const QString path = pkg_.File("Data.mdb");
    const QString journal = path + "-journal";
    const QStringList rows = ReadDataRows(path);
    // The backups are copied before the journal is made, so they hold a finished state for the
    // load further down to fall back to.
    for (const char* name : {"Data.mdb", "TData.fam"})
        ASSERT_TRUE(QFile::copy(pkg_.File(name), pkg_.File(QStringLiteral("~") + name)));
    LeaveHotJournal(path);
    // Taken after the interrupted write: the read-only steps must preserve this state, not the one
    // the rows were read from.
    const QByteArray database = FileBytes(path), journalBytes = FileBytes(journal);

    TQvConnection reader(test::TestStorage());
    EXPECT_FALSE(reader.OpenReadOnly(path, QString()));
    EXPECT_EQ(reader.Error(), OpenError::IoError);
    EXPECT_TRUE(
        reader.ErrorText().startsWith(path + " has an unfinished write journal " + journal + "; "))
        << reader.ErrorText().toStdString();
    EXPECT_EQ(FileBytes(path), database);
    EXPECT_EQ(FileBytes(journal), journalBytes);

    // The read-only load falls back to the backups and changes nothing either.
    TNodeTree tree;
    TQvLoadData::Options options;
    // Keeps the loader from repairing the package, which would change the files compared below.
    options.recoverInterruptedSave = false;
    TQvLoadData loader(tree, pkg_.Folder(), QString(), test::WithTestStorage(options));
    EXPECT_EQ(loader.LoadPackage(), TQvLoadData::Outcome::LoadedFromBackup);
    ASSERT_FALSE(loader.Told().empty());
    EXPECT_TRUE(loader.Told()[0].text.startsWith(kShortConnectionMessage));
    EXPECT_EQ(FileBytes(path), database);
    EXPECT_EQ(FileBytes(journal), journalBytes);

    // A writer rolls the interrupted write back.
    EXPECT_EQ(ReadDataRows(path), rows);
    // ReadDataRows opens for writing by default, which is what allows the rollback. It restores
    // the rows read at the start and removes the journal, so it has to come after the byte
    // comparisons.
    EXPECT_FALSE(QFileInfo::exists(journal));
}

}  // namespace
}  // namespace tavlo
