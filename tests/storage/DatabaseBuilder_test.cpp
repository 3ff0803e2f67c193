/*
 * Checks that TQvDatabaseBuilder replaces a database file as a whole or, when a build fails before
 * that, leaves it as it was. A build is Begin, then Add for each row, then Finish; a builder
 * destroyed without Finish drops its work. The fixture puts an old database at the target first,
 * so a test can tell a replacement from an untouched file, and the folder listing shows whether
 * temporary files stayed behind.
 */
#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "storage/DatabaseBuilder.h"
#include "storage/StorageTestSupport.h"

namespace tavlo {
namespace {

using namespace test;

QString LinkKindText(int which) {
    return which ? QStringLiteral("Hyperlink") : QStringLiteral("Local OR LAN");
}

class DatabaseBuilderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        target_ = dir_.filePath(QStringLiteral("Data.mdb"));
        MakeDataDatabase(target_, {"0|0|MAIL|old@x|"});
    }

    // The && chain stops at the first call that fails, and the builder then goes away unfinished.
    // The rows carry a letter outside ASCII, a quote, braces and a backslash, which must come back
    // unchanged as in built_.
    bool Build(const std::optional<QString>& password, FileFaults faults = {}) {
        TQvDatabaseBuilder builder(TestStorage(std::move(faults)));
        return builder.Begin(target_, password) &&
               builder.Add(0, 0, QStringLiteral("Local OR LAN"), QStringLiteral("/n/ä.txt"), {}) &&
               builder.Add(0, 1, QStringLiteral("MAIL"), QStringLiteral("it's@x"),
                           QStringLiteral("d")) &&
               builder.Add(4, 0, QStringLiteral("Hyperlink"), QStringLiteral("{Hyperlink} A\\B"),
                           {}) &&
               builder.Finish();
    }

    const QStringList built_ = {"0|0|Local OR LAN|/n/ä.txt|", "0|1|MAIL|it's@x|d",
                                "4|0|Hyperlink|{Hyperlink} A\\B|"};
    QTemporaryDir dir_;
    QString target_;
};

TEST_F(DatabaseBuilderTest, PlainBuildReplacesTheTargetWithAPlainSqliteFile) {
    ASSERT_TRUE(Build(QString()));
    EXPECT_TRUE(IsPlainSqlite(FileBytes(target_)));
    EXPECT_EQ(ReadDataRows(target_), built_);
    EXPECT_EQ(FolderEntries(dir_.path()), QStringList({"Data.mdb"}));
}

TEST_F(DatabaseBuilderTest, RowsOfManyBatchesArriveWholeAndInOrder) {
    // Rows are stored in batches on another thread: enough rows for several batches,
    // texts handed over as UTF-8 and as UTF-16, long and empty.
    TQvDatabaseBuilder builder(test::TestStorage());
    ASSERT_TRUE(builder.Begin(target_, QString()));
    QStringList expected;
    for (int i = 0; i < 10000; ++i) {
        // The padding runs from 0 to 499 characters and then starts over, so row sizes vary.
        const QString path = QStringLiteral("/home/ü/%1/").arg(i) + QString(i % 500, u'p');
        // Only every third row has a description: row 3 gives 21, rows 4 and 5 none.
        const QByteArray description = i % 3 ? QByteArray() : QByteArray::number(i * 7);
        // Two links go to each node: row 7 becomes node 3, file index 1, Hyperlink.
        ASSERT_TRUE(builder.Add(i / 2, i % 2, i % 2 ? LinkKindText(1) : LinkKindText(0), path,
                                QUtf8StringView(description)));
        expected << QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(i / 2)
                        .arg(i % 2)
                        .arg(LinkKindText(i % 2), path, QString::fromUtf8(description));
    }
    ASSERT_TRUE(builder.Finish());
    EXPECT_EQ(ReadDataRows(target_), expected);
}

TEST_F(DatabaseBuilderTest, WithAPasswordOnlyTheEncryptedFileIsWritten) {
    QStringList plaintext;
    ASSERT_TRUE(Build(QStringLiteral("Pass1"), [&](FileStep, const QString&) {
        // Data.mdb is left out because the old plain database stays there until the new file
        // replaces it.
        for (const QString& name : FolderEntries(dir_.path()))
            if (name != QLatin1String("Data.mdb") && IsPlainSqlite(FileBytes(dir_.filePath(name))))
                plaintext << name;
        return 0;
    }));
    EXPECT_TRUE(plaintext.isEmpty());
    EXPECT_FALSE(IsPlainSqlite(FileBytes(target_)));
    EXPECT_FALSE(FileBytes(target_).contains("it's@x"));
    EXPECT_EQ(ReadDataRows(target_, QStringLiteral("Pass1")), built_);
    EXPECT_EQ(FolderEntries(dir_.path()), QStringList({"Data.mdb"}));
}

TEST_F(DatabaseBuilderTest, AFailedStepLeavesTheOldFileAndNoLeftovers) {
    const QByteArray before = FileBytes(target_);
    // SQLite writes the plain file itself, so its writes have no step of ours to fail.
    const struct {
        bool encrypted;
        FileStep failing;
    } cases[] = {{false, FileStep::Create}, {false, FileStep::Sync}, {false, FileStep::Rename},
                 {true, FileStep::Create},  {true, FileStep::Write}, {true, FileStep::Sync},
                 {true, FileStep::Rename}};
    // Each round relies on the one before having left the old file in place, as the fixture makes
    // it only once for the whole test.
    for (const auto& c : cases) {
        EXPECT_FALSE(
            Build(c.encrypted ? QStringLiteral("Pass1") : QString(),
                  [&](FileStep step, const QString&) { return step == c.failing ? EIO : 0; }))
            << c.encrypted << int(c.failing);
        EXPECT_EQ(FileBytes(target_), before) << c.encrypted << int(c.failing);
        EXPECT_EQ(FolderEntries(dir_.path()), QStringList({"Data.mdb"}));
    }
}

TEST_F(DatabaseBuilderTest, AFileThatCannotGrowFailsTheBuildAndKeepsTheOldFile) {
    const QByteArray before = FileBytes(target_);
    bool built = true;
    QString error;
    {
        // The limit is 524288 bytes, while 20000 rows with paths of 306 characters need over 6
        // million, so it is reached well before all rows are stored.
        const FileSizeLimit limit(512 * 1024);
        TQvDatabaseBuilder builder(test::TestStorage());
        ASSERT_TRUE(builder.Begin(target_, QString()));
        const QString path = QStringLiteral("/home/") + QString(300, u'p');
        // Rows are stored on another thread, so a failure may show at a later Add or only at
        // Finish. Either way built ends up false.
        for (int i = 0; i < 20000 && built; ++i)
            built = builder.Add(i, 0, QStringLiteral("Local OR LAN"), path, {});
        built = built && builder.Finish();
        // Copied out because the builder ends with the block. It goes before the size limit is
        // lifted, as locals are destroyed in reverse order.
        error = builder.ErrorText();
    }
    EXPECT_FALSE(built);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(FileBytes(target_), before);
    EXPECT_EQ(FolderEntries(dir_.path()), QStringList({"Data.mdb"}));
}

TEST_F(DatabaseBuilderTest, AFailedFolderSyncIsReported) {
    // Only the result is checked; what the target holds after such a failure is left open here.
    EXPECT_FALSE(Build(QString(), [](FileStep step, const QString&) {
        return step == FileStep::SyncFolder ? EIO : 0;
    }));
}

TEST_F(DatabaseBuilderTest, AnAbandonedBuildLeavesTheOldFile) {
    const QByteArray before = FileBytes(target_);
    {
        // Finish is not called, so the end of the block has to discard the begun build and its
        // files.
        TQvDatabaseBuilder builder(test::TestStorage());
        ASSERT_TRUE(builder.Begin(target_, QString()));
        ASSERT_TRUE(builder.Add(1, 0, QStringLiteral("MAIL"), QStringLiteral("x"), {}));
    }
    EXPECT_EQ(FileBytes(target_), before);
    EXPECT_EQ(FolderEntries(dir_.path()), QStringList({"Data.mdb"}));
}

TEST_F(DatabaseBuilderTest, AMissingFolderFailsAtBegin) {
    TQvDatabaseBuilder builder(test::TestStorage());
    EXPECT_FALSE(builder.Begin(dir_.filePath(QStringLiteral("none/Data.mdb")), QString()));
    EXPECT_FALSE(builder.ErrorText().isEmpty());
    // After a failed Begin the later calls must fail too, so a caller may check the result of
    // Finish alone.
    EXPECT_FALSE(builder.Add(0, 0, {}, {}, {}));
    EXPECT_FALSE(builder.Finish());
}

TEST_F(DatabaseBuilderTest, ReadOnlyFolderLeavesTheOldFile) {
    const QByteArray before = FileBytes(target_);
    const ReadOnlyFolder readOnly(dir_.path());
    if (!readOnly.Active()) GTEST_SKIP() << "cannot make a folder read-only here";
    // Both kinds of build are tried, as the plain file is written by SQLite itself and the
    // encrypted one is not.
    EXPECT_FALSE(Build(QString()));
    EXPECT_FALSE(Build(QStringLiteral("Pass1")));
    EXPECT_EQ(FileBytes(target_), before);
}

}  // namespace
}  // namespace tavlo
