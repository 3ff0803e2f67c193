/*
 * Checks that writing or copying a file atomically leaves either the old content or the complete
 * new one, and no temporary file beside it. Failures are brought about by a hook that is asked
 * before the steps of a write, and by folders that are missing or read-only. After each failure
 * the tests look at the file's content and at the folder's full listing.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/AtomicFile.h"

namespace tavlo {
namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from one that is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList FolderContents(const QString& folder) {
    // Hidden files are included because temporary files may have names that begin with a dot, and
    // a plain listing would miss them.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

class AtomicFileTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString Path() const { return dir.filePath("file.txt"); }
};

TEST_F(AtomicFileTest, WritesNewAndReplacesOldContent) {
    ASSERT_TRUE(WriteFileAtomically(Path(), "first"));
    ASSERT_TRUE(WriteFileAtomically(Path(), "second"));
    EXPECT_EQ(ReadAll(Path()), "second");
    EXPECT_EQ(FolderContents(dir.path()), QStringList{"file.txt"});
}

TEST_F(AtomicFileTest, EveryFailingStepLeavesTheOldFileAndNoLeftovers) {
    // SyncFolder is left out: by then the rename has taken place and the old content is gone, so
    // it has a test of its own.
    const FileStep steps[] = {FileStep::Create, FileStep::Write, FileStep::Sync, FileStep::Rename};
    for (FileStep failing : steps) {
        ASSERT_TRUE(WriteFileAtomically(Path(), "old"));
        // The hook returns an errno value to make a step fail and 0 to let it go ahead.
        const FileFaults faults = [failing](FileStep step, const QString&) {
            return step == failing ? EIO : 0;
        };
        const Done written = WriteFileAtomically(Path(), "new", {}, faults);
        ASSERT_FALSE(written) << int(failing);
        EXPECT_FALSE(written.Why().cause.isEmpty());
        EXPECT_EQ(ReadAll(Path()), "old") << int(failing);
        EXPECT_EQ(FolderContents(dir.path()), QStringList{"file.txt"}) << int(failing);
    }
}

TEST_F(AtomicFileTest, FailedFolderSyncIsReportedAlthoughTheFileIsComplete) {
    const FileFaults faults = [](FileStep step, const QString&) {
        return step == FileStep::SyncFolder ? EIO : 0;
    };
    // The new content is already in place when this step fails. The failure is still reported,
    // because without the sync the rename might not outlast a power loss.
    EXPECT_FALSE(WriteFileAtomically(Path(), "new", {}, faults));
    EXPECT_EQ(ReadAll(Path()), "new");
    EXPECT_EQ(FolderContents(dir.path()), QStringList{"file.txt"});
}

TEST_F(AtomicFileTest, KeepsTheAccessRightsOfTheReplacedFile) {
    ASSERT_TRUE(WriteFileAtomically(Path(), "old"));
    // Group may read and others may not, which differs from the usual rights of a new file.
    ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(Path(), "new"));
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(Path()).constData(), &info), 0);
    // The mask removes the file type, which st_mode holds as well.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(AtomicFileTest, FailsCleanlyInAMissingOrReadOnlyFolder) {
    EXPECT_FALSE(WriteFileAtomically(dir.filePath("missing/file.txt"), "x"));
    // For root the rights of a folder do not stop a write, so the check below would fail without
    // meaning anything.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const QString locked = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
    EXPECT_FALSE(WriteFileAtomically(locked + "/file.txt", "x"));
}

TEST_F(AtomicFileTest, CopyReplacesTargetAndFailsOnMissingSource) {
    ASSERT_TRUE(WriteFileAtomically(Path(), "source"));
    const QString target = dir.filePath("copy.txt");
    ASSERT_TRUE(WriteFileAtomically(target, "old"));
    EXPECT_FALSE(CopyFileAtomically(dir.filePath("none"), target));
    // A copy that fails for want of a source must not have emptied or removed the target.
    EXPECT_EQ(ReadAll(target), "old");
    EXPECT_TRUE(CopyFileAtomically(Path(), target));
    EXPECT_EQ(ReadAll(target), "source");
}

TEST_F(AtomicFileTest, StaleTemporariesAreRecognisedAndRemoved) {
    // This writer is never committed, so its partly written temporary file stays in the folder.
    AtomicFileWriter abandoned(Path());
    abandoned.Write("partial");
    const QString temporary = QFileInfo(abandoned.TemporaryPath()).fileName();
    EXPECT_TRUE(IsAtomicTemporary(temporary));
    EXPECT_FALSE(IsAtomicTemporary("file.txt"));
    EXPECT_FALSE(IsAtomicTemporary(".tavlo-tmp-abcdef"));
    // SQLite names its journal after the database file, so a database written under a temporary
    // name can leave this file behind too.
    EXPECT_TRUE(IsAtomicTemporary(temporary + "-journal"));
    EXPECT_FALSE(IsAtomicTemporary(temporary + "-other"));
    RemoveStaleTemporaries(dir.path());
    EXPECT_TRUE(FolderContents(dir.path()).isEmpty());
}

}  // namespace
}  // namespace tavlo
