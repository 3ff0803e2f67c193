#include "exchange/FileCopy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

#include "exchange/ExchangeTestSupport.h"

namespace tavlo {
namespace {

using test::ReadAll;

constexpr qint64 kMiB = 1 << 20;

dev_t DeviceOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_dev : 0;
}

// A folder on another file system than the test's temporary folder, where there is one.
std::optional<QTemporaryDir> FolderElsewhere(const QString& here) {
    std::optional<QTemporaryDir> there;
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        there.emplace(QStringLiteral("/dev/shm/tavlo-test-XXXXXX"));
    if (there && (!there->isValid() || DeviceOf(there->path()) == DeviceOf(here))) there.reset();
    return there;
}

mode_t ModeOf(const QString& path) {
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// The kernel copy and the copy through a buffer that takes over where the kernel
// declines: a file from another file system, a file of /proc that claims to be empty.
class FileCopyTest : public ::testing::Test {
  protected:
    // Writes the bytes into folder/name; returns the path.
    QString Write(const QString& folder, const QString& name, const QByteArray& bytes) {
        QFile file(folder + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return file.fileName();
    }

    test::ExchangeScene scene;  // for the person the copier may ask
    QTemporaryDir here;
    std::optional<QTemporaryDir> elsewhere = FolderElsewhere(here.path());
};

// How a copy ended: "copied", "broken", or "failed: " and the cause.
std::string Ended(const Outcome<FileCopier::Result>& result) {
    if (!result) return "failed: " + result.Why().Text().toStdString();
    return *result == FileCopier::Result::Copied ? "copied" : "broken";
}

// The cause of a copy that failed; empty when it did not.
QString CauseOf(const Outcome<FileCopier::Result>& result) {
    return result ? QString() : result.Why().cause;
}

TEST_F(FileCopyTest, CopiesWithinAndAcrossFileSystemsAndFromProc) {
    const QByteArray bytes = test::Pattern(3 * kMiB + 17);
    struct Case {
        const char* name;
        QString source;
        QByteArray expected;
    };
    std::vector<Case> cases = {
        {"same file system, several chunks", Write(here.path(), "big.bin", bytes), bytes},
        {"empty file", Write(here.path(), "empty.bin", {}), {}},
        {"a /proc file that claims to be empty", "/proc/self/cmdline",
         ReadAll("/proc/self/cmdline")},
    };
    if (elsewhere)
        cases.push_back(
            {"from another file system", Write(elsewhere->path(), "far.bin", bytes), bytes});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString destination = here.path() + "/copies/" + QFileInfo(c.source).fileName();
        std::vector<qint64> progress;
        FileCopier copier(
            here.path(), scene.person, [] { return false; },
            [&](qint64 done) { progress.push_back(done); });

        EXPECT_EQ(Ended(copier.Copy(c.source, destination, true)), "copied");

        EXPECT_EQ(ReadAll(destination), c.expected);
        EXPECT_EQ(progress.empty() ? 0 : progress.back(), c.expected.size());
        for (size_t i = 1; i < progress.size(); ++i) EXPECT_LE(progress[i] - progress[i - 1], kMiB);
    }
}

// A Break asked for during a large file is seen after the chunk being copied, through the
// kernel or through the buffer alike, into a file without a name or a named temporary
// one; the half copy is removed.
TEST_F(FileCopyTest, BreakInsideALargeFileStopsAfterOneChunk) {
    const QByteArray bytes = test::Pattern(8 * kMiB);
    std::vector<QString> sources{Write(here.path(), "big.bin", bytes)};
    if (elsewhere) sources.push_back(Write(elsewhere->path(), "far.bin", bytes));
    for (const PendingFileLimit way : test::kEveryPendingFileWay)
        for (const QString& source : sources) {
            SCOPED_TRACE(source.toStdString() + " " + std::string(test::PendingFileWayName(way)));
            const QString folder = here.path() + "/broken";
            QDir(folder).removeRecursively();
            qint64 done = 0;
            int asked = 0;
            FileCopier copier(
                here.path(), scene.person, [&] { return ++asked == 2; },
                [&](qint64 bytes) { done = bytes; }, way);

            EXPECT_EQ(Ended(copier.Copy(source, folder + "/big.bin", true)), "broken");

            EXPECT_EQ(asked, 2);
            EXPECT_GT(done, 0);
            EXPECT_LE(done, 2 * kMiB);
            EXPECT_TRUE(Entries(folder).isEmpty()) << Entries(folder).join(' ').toStdString();
        }
}

// Copies keep the source's rights, also those a usual umask would take away from a new
// file.
TEST_F(FileCopyTest, CopiesKeepTheSourcesRights) {
    for (const PendingFileLimit way : test::kEveryPendingFileWay) {
        for (const mode_t mode : {0600, 0644, 0666, 0755}) {
            SCOPED_TRACE(std::to_string(mode) + " " + std::string(test::PendingFileWayName(way)));
            const QString source = Write(here.path(), QStringLiteral("m%1").arg(mode), "x");
            ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), mode), 0);
            const QString destination = here.path() + QStringLiteral("/way%1/").arg(int(way)) +
                                        QFileInfo(source).fileName();
            FileCopier copier(
                here.path(), scene.person, [] { return false; }, [](qint64) {}, way);

            ASSERT_EQ(Ended(copier.Copy(source, destination, true)), "copied");

            EXPECT_EQ(ModeOf(destination), mode);
        }
    }
}

// In a folder the copier made itself it does not look for files in the way, so one that
// another program put there meanwhile must still be kept, and the copy reported failed.
TEST_F(FileCopyTest, AFileThatAppearedInAFolderTheCopierMadeIsKept) {
    const QString first = Write(here.path(), "first.txt", "first");
    const QString second = Write(here.path(), "second.txt", "second");
    for (const PendingFileLimit way : test::kEveryPendingFileWay) {
        SCOPED_TRACE(test::PendingFileWayName(way));
        const QString folder = here.path() + QStringLiteral("/way%1").arg(int(way));
        FileCopier copier(
            here.path(), scene.person, [] { return false; }, [](qint64) {}, way);
        ASSERT_EQ(Ended(copier.Copy(first, folder + "/first.txt", true)), "copied");
        Write(folder, "second.txt", "theirs");

        const QString cause = CauseOf(copier.Copy(second, folder + "/second.txt", true));

        EXPECT_TRUE(cause.startsWith(folder + "/second.txt: ")) << cause.toStdString();
        EXPECT_EQ(ReadAll(folder + "/second.txt"), "theirs");
        EXPECT_EQ(Entries(folder), (QStringList{"first.txt", "second.txt"}));
    }
}

// Copies are written only through real folders below the base: a link planted among the
// destination folders, or one an earlier copy recreated from a copied folder, is never
// written through, and nothing lands where it leads.
TEST_F(FileCopyTest, NeverWritesThroughALinkBelowTheBase) {
    const QString base = here.path() + "/base";
    const QString outside = here.path() + "/outside";
    ASSERT_TRUE(QDir().mkpath(base) && QDir().mkpath(outside) &&
                QDir().mkpath(here.path() + "/src"));
    const QString single = Write(here.path(), "single.txt", "single");
    Write(here.path() + "/src", "a.txt", "alpha");
    ASSERT_TRUE(QFile::link(outside, here.path() + "/src/out"));
    ASSERT_TRUE(QFile::link(outside, base + "/planted"));
    FileCopier copier(
        base, scene.person, [] { return false; }, [](qint64) {});
    ASSERT_EQ(Ended(copier.Copy(here.path() + "/src", base + "/copy", false)), "copied");
    ASSERT_EQ(test::LinkTarget(base + "/copy/out"), outside);

    struct Case {
        const char* name;
        QString source;
        QString destination;
        bool isFile;
        QString error;
    };
    const Case cases[] = {
        {"a file into a planted link", single, base + "/planted/single.txt", true,
         base + "/planted is a symbolic link"},
        {"a file below a planted link", single, base + "/planted/deeper/single.txt", true,
         base + "/planted is a symbolic link"},
        {"a folder into a planted link", here.path() + "/src", base + "/planted", false,
         base + "/planted is a symbolic link"},
        {"a file into a link a copy recreated", single, base + "/copy/out/single.txt", true,
         base + "/copy/out is a symbolic link"},
        {"a file outside the base", single, here.path() + "/loose.txt", true,
         here.path() + "/loose.txt lies outside " + base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString cause = CauseOf(copier.Copy(c.source, c.destination, c.isFile));
        EXPECT_TRUE(cause.startsWith(c.error)) << cause.toStdString();
    }
    EXPECT_EQ(Entries(outside), QStringList());
    EXPECT_FALSE(QFileInfo::exists(here.path() + "/loose.txt"));
}

// What a copier made can be taken back: files, links and the folders it made go, while
// what stood there before stays, and a file it replaced is named.
TEST_F(FileCopyTest, WhatWasMadeCanBeRemoved) {
    const QString base = here.path() + "/base";
    ASSERT_TRUE(QDir().mkpath(base + "/kept"));
    Write(base + "/kept", "theirs.txt", "theirs");
    Write(base + "/kept", "replaced.txt", "old");
    ASSERT_TRUE(QDir().mkpath(here.path() + "/src/sub"));
    Write(here.path() + "/src/sub", "b.txt", "beta");
    ASSERT_TRUE(QFile::link("sub/b.txt", here.path() + "/src/link"));
    const QString single = Write(here.path(), "single.txt", "single");
    scene.person.Answer(PersonInterface::Yes);  // replace kept/replaced.txt
    FileCopier copier(
        base, scene.person, [] { return false; }, [](qint64) {});
    ASSERT_EQ(Ended(copier.Copy(here.path() + "/src", base + "/new/src", false)), "copied");
    ASSERT_EQ(Ended(copier.Copy(single, base + "/kept/single.txt", true)), "copied");
    ASSERT_EQ(Ended(copier.Copy(single, base + "/kept/replaced.txt", true)), "copied");
    EXPECT_EQ(copier.Replaced(), QStringList{base + "/kept/replaced.txt"});

    EXPECT_EQ(FileCopier::RemoveMade(base, copier.Made()), QStringList());

    EXPECT_EQ(Entries(base), QStringList{"kept"});
    EXPECT_EQ(Entries(base + "/kept"), (QStringList{"replaced.txt", "theirs.txt"}));
    EXPECT_EQ(ReadAll(base + "/kept/replaced.txt"), "single");
}

}  // namespace
}  // namespace tavlo
