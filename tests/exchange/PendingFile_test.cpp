#include "exchange/PendingFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <optional>

#include "exchange/ExchangeTestSupport.h"

namespace tavlo {
namespace {

using test::ReadAll;

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

mode_t ModeOf(const QString& path) {
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// The system's error as the cause of a failure.
QString SystemError(int err) {
    return QString::fromLocal8Bit(strerror(err));
}

void Write(const Outcome<PendingFile>& file, const QByteArray& bytes) {
    ASSERT_TRUE(file) << file.Why().Text().toStdString();
    ASSERT_GE(file->Fd(), 0);
    ASSERT_EQ(::write(file->Fd(), bytes.constData(), size_t(bytes.size())), bytes.size());
}

// Each test runs with files that have no name until placed (where the file system
// offers them), linked in from their descriptor or, as without the privilege for that,
// through /proc, and with named temporary files, as on a file system without unnamed ones.
class PendingFileTest : public ::testing::TestWithParam<PendingFileLimit> {
  protected:
    void SetUp() override {
        folderFd = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(folderFd, 0);
    }
    void TearDown() override { ::close(folderFd); }
    QString PathOf(const QString& name) const { return dir.path() + u'/' + name; }
    // Whether the folder's file system makes files without a name.
    bool Unnamed() const {
        if (GetParam() == PendingFileLimit::NoUnnamedFiles) return false;
        const int fd = ::openat(folderFd, ".", O_TMPFILE | O_WRONLY, 0600);
        if (fd >= 0) ::close(fd);
        return fd >= 0;
    }

    PendingFileWay way{GetParam()};
    QTemporaryDir dir;
    int folderFd = -1;
};

// The name appears only when the file is complete, with the rights asked for, also those
// a usual umask takes away; an unnamed file leaves no trace in the folder before.
TEST_P(PendingFileTest, TakesItsNameAndRightsOnlyWhenPutInPlace) {
    for (const mode_t mode : {0600, 0644, 0666, 0755}) {
        SCOPED_TRACE(mode);
        const QString name = QStringLiteral("file-%1.bin").arg(mode, 0, 8);
        Outcome<PendingFile> file = PendingFile::Make(folderFd, dir.path(), name, mode, false, way);
        Write(file, "content");

        EXPECT_FALSE(QFile::exists(PathOf(name)));
        if (Unnamed()) {
            EXPECT_EQ(Entries(dir.path()).filter(name), QStringList{});
        }
        const Done placed = file->PutInPlace();
        ASSERT_TRUE(placed) << placed.Why().Text().toStdString();

        EXPECT_EQ(ReadAll(PathOf(name)), "content");
        EXPECT_EQ(ModeOf(PathOf(name)), mode);
        EXPECT_EQ(Entries(dir.path()).filter(name), QStringList{name});
    }
}

TEST_P(PendingFileTest, AFileGivenUpLeavesNothing) {
    {
        const Outcome<PendingFile> file =
            PendingFile::Make(folderFd, dir.path(), "given-up.bin", 0644, false, way);
        Write(file, "half");
    }
    EXPECT_EQ(Entries(dir.path()), QStringList{});
}

// A file that took the name while the copy was written is kept unless the pending file
// may replace it.
TEST_P(PendingFileTest, ReplacesAFileThatTookTheNameOnlyWhenAllowed) {
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace);
        QFile::remove(PathOf("a.bin"));
        Outcome<PendingFile> file =
            PendingFile::Make(folderFd, dir.path(), "a.bin", 0644, replace, way);
        Write(file, "ours");
        QFile theirs(PathOf("a.bin"));
        ASSERT_TRUE(theirs.open(QIODevice::WriteOnly));
        theirs.write("theirs");
        theirs.close();

        const Done placed = file->PutInPlace();

        EXPECT_EQ(placed.Ok(), replace);
        EXPECT_EQ(ReadAll(PathOf("a.bin")), replace ? "ours" : "theirs");
        if (!replace) {
            EXPECT_EQ(placed.Why().cause, SystemError(EEXIST));
        }
    }
    EXPECT_EQ(Entries(dir.path()), QStringList{"a.bin"});
}

INSTANTIATE_TEST_SUITE_P(EveryWay, PendingFileTest, ::testing::ValuesIn(test::kEveryPendingFileWay),
                         [](const ::testing::TestParamInfo<PendingFileLimit>& info) {
                             return std::string(test::PendingFileWayName(info.param));
                         });

}  // namespace
}  // namespace tavlo
