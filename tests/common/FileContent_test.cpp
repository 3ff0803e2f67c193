/*
 * Checks how whole files are read: ordinary files and links to them come back complete, while
 * special files, oversized files and missing ones give an error that names the path. Reads that
 * could hang or use up memory run in a child process, so a failure there cannot stop the test run.
 * RegularFile is also tested on its own, for reading in pieces and for a file that grows after it
 * was opened.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/FileContent.h"
#include "common/RegularFile.h"
#include "support/QtPrinters.h"
#include "support/SpecialFiles.h"

namespace tavlo {
namespace {

using namespace test;

class FileContentTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString At(const QString& name) const { return dir_.filePath(name); }
    void Write(const QString& name, const QByteArray& bytes) {
        QFile file(At(name));
        // A failed ASSERT leaves only this helper and not the test that called it. It also
        // requires the helper to return void.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // What ReadWholeFile makes of the path, in a child process: the content, or the
    // error; none when it hung or died.
    static std::optional<QString> ReadInChild(const QString& path) {
        return InChildProcess([path] {
            const Outcome<QByteArray> content = ReadWholeFile(path);
            // The child hands back a single string, so the prefix tells content and error apart.
            return content ? "read: " + QString::fromUtf8(*content)
                           : "error: " + content.Why().Text();
        });
    }

    QTemporaryDir dir_;
};

TEST_F(FileContentTest, ReadsARegularFileAndALinkToOne) {
    Write("real.txt", "line 1\r\nline 2");
    MakeLink(At("link.txt"), At("real.txt"));
    // The link must give the same bytes as the file it points to, line ends included.
    for (const char* name : {"real.txt", "link.txt"}) {
        const Outcome<QByteArray> content = ReadWholeFile(At(name));
        ASSERT_TRUE(content) << name << ": " << content.Why().Text().toStdString();
        EXPECT_EQ(*content, "line 1\r\nline 2") << name;
    }
    Write("empty.txt", "");
    const Outcome<QByteArray> content = ReadWholeFile(At("empty.txt"));
    ASSERT_TRUE(content);
    // An empty file is read successfully and gives empty content. It must not look like a failure.
    EXPECT_TRUE(content->isEmpty());
}

// A device or FIFO under a file's name used to be read whole: /dev/zero without end,
// a FIFO waiting forever for a writer.
TEST_F(FileContentTest, RefusesEverythingButARegularFileWithoutHanging) {
    // The last case differs from the others: a link to nothing is reported as missing, with the
    // system's own message, and not as the wrong kind of file.
    const struct {
        SpecialKind kind;
        const char* reason;
    } cases[] = {
        {SpecialKind::Fifo, "is not a regular file: it is a FIFO"},
        {SpecialKind::LinkToZero, "is not a regular file: it is a device"},
        {SpecialKind::LinkToNull, "is not a regular file: it is a device"},
        {SpecialKind::Folder, "is not a regular file: it is a folder"},
        {SpecialKind::DanglingLink, "No such file or directory"},
    };
    for (const auto& c : cases) {
        // All cases use the same path, so each one has to replace what the case before it left
        // there.
        const QString path = At("TData.fam");
        MakeSpecial(path, c.kind);
        const std::optional<QString> result = ReadInChild(path);
        ASSERT_TRUE(result) << KindName(c.kind) << ": hung or crashed";
        EXPECT_TRUE(result->startsWith("error: "))
            << KindName(c.kind) << ": " << result->toStdString();
        EXPECT_TRUE(result->contains(path)) << result->toStdString();
        EXPECT_TRUE(result->contains(c.reason)) << result->toStdString();
    }
}

TEST_F(FileContentTest, RefusesAFileLargerThanTheLimitWithoutReadingIt) {
    const QString path = At("huge.fam");
    // The file is one byte over the limit. Being sparse, it has that size while taking up hardly
    // any disk space.
    MakeSparseFile(path, kMaxWholeFileSize + 1, "Root\r\n");
    const std::optional<QString> result = ReadInChild(path);
    ASSERT_TRUE(result) << "hung or crashed";
    EXPECT_EQ(*result, "error: " + path + " is larger than " + QString::number(kMaxWholeFileSize) +
                           " bytes");
}

TEST_F(FileContentTest, ReadsInPiecesAndStopsAtTheEnd) {
    Write("data.bin", "0123456789");
    RegularFile file(At("data.bin"));
    ASSERT_TRUE(file.IsOpen()) << file.Error().toStdString();
    EXPECT_EQ(file.Size(), 10);
    QByteArray bytes;
    ASSERT_TRUE(file.Read(4, bytes));
    EXPECT_EQ(bytes, "0123");
    // Reading adds to the buffer: four bytes are there already and the remaining six follow. A
    // limit equal to the file's size of 10 is still accepted.
    ASSERT_TRUE(file.ReadRest(10, bytes));
    EXPECT_EQ(bytes, "0123456789");
    ASSERT_TRUE(file.Read(4, bytes));  // at the end: nothing more
    EXPECT_EQ(bytes, "0123456789");
}

TEST_F(FileContentTest, AFileThatGrewPastTheLimitSinceItWasOpenedIsRefused) {
    Write("growing.txt", "12345");
    RegularFile file(At("growing.txt"));
    // The five bytes fit the limit of 8 at this point, so the refusal further down can only come
    // from the growth.
    ASSERT_TRUE(file.FitsIn(8));
    {
        // The block closes this file and so flushes its buffer. Without that, the four added bytes
        // might not be in the file when it is read.
        QFile more(At("growing.txt"));
        ASSERT_TRUE(more.open(QIODevice::Append));
        more.write("6789");
    }
    QByteArray bytes;
    // Five and four bytes make nine, one more than allowed. The size seen at opening is therefore
    // not relied on while reading.
    EXPECT_FALSE(file.ReadRest(8, bytes));
    EXPECT_EQ(file.Error(), At("growing.txt") + " is larger than 8 bytes");
}

TEST_F(FileContentTest, AMissingFileIsToldApartFromAnUnreadableOne) {
    RegularFile missing(At("none"));
    EXPECT_FALSE(missing.IsOpen());
    // Callers can tell from this that there is no such file, whereas for the FIFO below something
    // exists but cannot be used.
    EXPECT_TRUE(missing.Missing());
    EXPECT_TRUE(missing.Error().startsWith("Cannot open " + At("none") + ": "))
        << missing.Error().toStdString();
    MakeSpecial(At("fifo"), SpecialKind::Fifo);
    RegularFile fifo(At("fifo"));  // refused before any open, so no child is needed
    EXPECT_FALSE(fifo.IsOpen());
    EXPECT_FALSE(fifo.Missing());
}

}  // namespace
}  // namespace tavlo
