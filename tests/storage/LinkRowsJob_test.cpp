/*
 * Feeds Data tables to LinkRowsJob and checks the lists it gives for each node, their order, the
 * re-based paths and the final status. Read makes the table, starts a job on it and drains it
 * through ReadAll, which calls Collect until it reports done and then asks for the status. The
 * same lists object goes into every Collect of a job, since a restart has to remove from it what
 * earlier calls added.
 */
#include <gtest/gtest.h>
#include <QFile>

#include "storage/LinkRowsJob.h"
#include "storage/LoadData.h"
#include "storage/StorageTestSupport.h"

namespace tavlo {
namespace {

using namespace test;

// Collects every list the way the loader does, dropping what a restart takes back.
LinkRowsJob::Status ReadAll(LinkRowsJob& job, LinkRowsJob::Lists& lists, bool* restarted) {
    for (;;) {
        const LinkRowsJob::Progress progress = job.Collect(lists, std::chrono::milliseconds(50));
        // The flag is only ever set, never cleared, so the caller starts it at false. It is looked
        // at before done, so a restart reported together with the end is not lost.
        if (progress.restarted && restarted) *restarted = true;
        if (progress.done) return job.FinalStatus();
    }
}

class LinkRowsJobTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // Each node's records as "node:kind|path|description;..." in the order read.
    QStringList Read(const QStringList& rows, LinkRowsJob::Rebase rebase = {},
                     bool* restarted = nullptr) {
        MakeDataDatabase(path_, rows);
        LinkRowsJob job(path_, QString(), std::move(rebase));
        LinkRowsJob::Lists lists;
        EXPECT_EQ(ReadAll(job, lists, restarted), LinkRowsJob::Status::Read);
        QStringList nodes;
        for (const auto& [index, links] : lists) {
            QStringList records;
            for (int i = 0; i < links.Count(); ++i)
                records << links.Kind(i) + u'|' + links.Path(i).toString() + u'|' +
                               links.Description(i).toString();
            nodes << QString::number(index) + u':' + records.join(u';');
        }
        return nodes;
    }

    QTemporaryDir dir_;
    // Built from dir_, which must therefore stay declared above it: members are initialised in the
    // order of their declaration.
    QString path_ = dir_.filePath(QStringLiteral("Data.mdb"));
};

TEST_F(LinkRowsJobTest, GroupsTheRowsOfEachNodeInKeyOrder) {
    bool restarted = false;
    // An input row reads node|file index|kind|path|description. Node 1 has no rows and gets no
    // entry at all, not an empty list.
    EXPECT_EQ(Read({"0|0|MAIL|a@x|one", "0|1|FTP|ftp://b|two", "2|0|MAIL|c@x|"}, {}, &restarted),
              QStringList({"0:MAIL|a@x|one;FTP|ftp://b|two", "2:MAIL|c@x|"}));
    EXPECT_FALSE(restarted);
    // Stored out of order: the job takes back what it gave and reads them again sorted.
    EXPECT_EQ(
        Read({"0|2|MAIL|z@x|", "4|0|MAIL|d@x|", "0|1|FTP|ftp://b|two", "0|0|MAIL|a@x|one",
              "2|0|MAIL|c@x|"},
             {}, &restarted),
        QStringList({"0:MAIL|a@x|one;FTP|ftp://b|two;MAIL|z@x|", "2:MAIL|c@x|", "4:MAIL|d@x|"}));
    EXPECT_TRUE(restarted);
}

TEST_F(LinkRowsJobTest, ManyBatchesArriveWholeAndInOrderAlsoAfterARestart) {
    // Enough nodes for several handovers; in the second table one late row sends the job
    // back to the start after batches were handed over.
    QStringList rows;
    QStringList expected;
    for (int node = 0; node < 20000; ++node) {
        rows << QStringLiteral("%1|0|MAIL|n%1@x|").arg(node);
        QString lists = QStringLiteral("%1:MAIL|n%1@x|").arg(node);
        // Every third node gets a second record, which makes 26667 rows in lists of uneven length.
        // A list split between two batches would show as a wrong or doubled entry.
        if (node % 3 == 0) {
            rows << QStringLiteral("%1|1|FTP|ftp://n%1|d").arg(node);
            lists += QStringLiteral(";FTP|ftp://n%1|d").arg(node);
        }
        expected << lists;
    }
    bool restarted = false;
    EXPECT_EQ(Read(rows, {}, &restarted), expected);
    EXPECT_FALSE(restarted);

    // Node 7 has only file index 0 so far. This row comes after node 19999, which breaks the key
    // order, and its index 2 leaves a gap at 1 that does not matter: the record simply becomes the
    // second.
    rows << QStringLiteral("7|2|MAIL|late@x|");
    expected[7] += QStringLiteral(";MAIL|late@x|");
    QFile::remove(path_);
    EXPECT_EQ(Read(rows, {}, &restarted), expected);
    EXPECT_TRUE(restarted);
}

TEST_F(LinkRowsJobTest, DropsRowsNoNodeCanHave) {
    // 4294967296 is 2 to the power 32. Cut down to 32 bits it would become 0 and put its link on
    // the first node, so the range has to be checked on the full value.
    EXPECT_EQ(Read({"-1|0|MAIL|neg@x|", "1|0|MAIL|one@x|", "4294967296|0|MAIL|huge@x|"}),
              QStringList({"1:MAIL|one@x|"}));
}

TEST_F(LinkRowsJobTest, RebasesPathsUnderTheSavedFolder) {
    // Each path gives what RebaseLinkPath gives, the ones told apart unconverted too.
    const QStringList paths = {
        "/old/pkg/a.txt",
        "/OLD/Pkg/b.txt",
        "/other/c.txt",
        "/old/pk",
        "/old/pkgd/e.txt",
        " /old/pkg/f",
        "/öld/pkg/g",
        "{DataPackage} /old/pkg/h",
        "{dataPACKAGE}/OLD/PKG",
        "",
        "relative/old/pkg",
    };
    const QString newFolder = QStringLiteral("/new/pkg");
    const QString savedFolder = QStringLiteral("/old/pkg");
    QStringList rows;
    QStringList expected;
    for (int i = 0; i < paths.size(); ++i) {
        rows << QStringLiteral("%1|0|Local OR LAN|%2|").arg(i).arg(paths[i]);
        expected << QStringLiteral("%1:Local OR LAN|%2|")
                        .arg(i)
                        .arg(RebaseLinkPath(paths[i], newFolder, savedFolder, true));
    }
    EXPECT_EQ(Read(rows, {newFolder, savedFolder, true}), expected);
    // The expectations above are computed, so a RebaseLinkPath that changed nothing could go
    // unnoticed; this one is fixed text.
    EXPECT_EQ(expected[1], "1:Local OR LAN|/new/pkg/b.txt|");  // the test itself is sound
}

TEST_F(LinkRowsJobTest, TellsAMissingDatabaseFromUnreadableRows) {
    LinkRowsJob::Lists lists;
    LinkRowsJob missing(dir_.filePath(QStringLiteral("None.mdb")), QString(), {});
    EXPECT_EQ(ReadAll(missing, lists, nullptr), LinkRowsJob::Status::ConnectionFailed);

    MakePlainDatabase(path_, "create table Data (NodeAbsoluteIndex INTEGER);");
    LinkRowsJob noColumns(path_, QString(), {});
    EXPECT_EQ(ReadAll(noColumns, lists, nullptr), LinkRowsJob::Status::ReadFailed);
    // Both jobs were given the same lists, so this shows that neither failure left anything in
    // them.
    EXPECT_TRUE(lists.empty());
}

}  // namespace
}  // namespace tavlo
