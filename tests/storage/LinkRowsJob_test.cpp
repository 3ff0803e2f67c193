#include <gtest/gtest.h>

#include "storage/LinkRowsJob.h"
#include "storage/StorageTestSupport.h"

namespace tavlo {
namespace {

using namespace test;

class LinkRowsJobTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // Each node's records as "node:kind|path|description;..." in the order read.
    QStringList Read(const QStringList& rows, LinkRowsJob::Rebase rebase = {}) {
        MakeDataDatabase(path_, rows);
        LinkRowsJob job(path_, QString(), std::move(rebase));
        LinkRowsJob::Result result = job.Take();
        EXPECT_EQ(result.status, LinkRowsJob::Status::Read);
        QStringList nodes;
        for (const auto& [index, links] : result.nodes) {
            QStringList records;
            for (int i = 0; i < links.Count(); ++i)
                records << links.Kind(i) + u'|' + links.Path(i).toString() + u'|' +
                               links.Description(i).toString();
            nodes << QString::number(index) + u':' + records.join(u';');
        }
        return nodes;
    }

    QTemporaryDir dir_;
    QString path_ = dir_.filePath(QStringLiteral("Data.mdb"));
};

TEST_F(LinkRowsJobTest, GroupsTheRowsOfEachNodeInKeyOrder) {
    // Stored out of order: the job reads them again sorted.
    EXPECT_EQ(Read({"4|0|MAIL|d@x|", "0|1|FTP|ftp://b|two", "0|0|MAIL|a@x|one", "2|0|MAIL|c@x|"}),
              QStringList({"0:MAIL|a@x|one;FTP|ftp://b|two", "2:MAIL|c@x|", "4:MAIL|d@x|"}));
}

TEST_F(LinkRowsJobTest, DropsRowsNoNodeCanHave) {
    EXPECT_EQ(Read({"-1|0|MAIL|neg@x|", "1|0|MAIL|one@x|", "4294967296|0|MAIL|huge@x|"}),
              QStringList({"1:MAIL|one@x|"}));
}

TEST_F(LinkRowsJobTest, RebasesPathsUnderTheSavedFolder) {
    EXPECT_EQ(Read({"0|0|Local OR LAN|/old/pkg/a.txt|", "1|0|Local OR LAN|/other/b.txt|"},
                   {QStringLiteral("/new/pkg"), QStringLiteral("/old/pkg"), true}),
              QStringList({"0:Local OR LAN|/new/pkg/a.txt|", "1:Local OR LAN|/other/b.txt|"}));
}

TEST_F(LinkRowsJobTest, TellsAMissingDatabaseFromUnreadableRows) {
    LinkRowsJob missing(dir_.filePath(QStringLiteral("None.mdb")), QString(), {});
    EXPECT_EQ(missing.Take().status, LinkRowsJob::Status::ConnectionFailed);

    MakePlainDatabase(path_, "create table Data (NodeAbsoluteIndex INTEGER);");
    LinkRowsJob noColumns(path_, QString(), {});
    EXPECT_EQ(noColumns.Take().status, LinkRowsJob::Status::ReadFailed);
}

}  // namespace
}  // namespace tavlo
