/*
 * Checks which links a run hands to the desktop, which it handles inside the host, and what the
 * host is told to record. The fixture builds one tree with root nodes for the different kinds of
 * link; the tests run them through RunNode, RunSelectedLink or RunLocalLink. Results are read from
 * two logs: the paths that reached opener_ and the calls that reached host_. Order inside
 * host_.calls matters, because "end" has to come after the record or the selection.
 */
#include <gtest/gtest.h>

#include "model/NodePaths.h"
#include "navigation/RunLink.h"
#include "navigation/RunTestSupport.h"
#include "support/ScriptedPerson.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::AddLink;
using test::BuildTree;
using test::FakeRunHost;
using test::RecordingShellOpener;
using test::ScriptedPerson;

class RunLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each entry gives a name, then the link's kind and its path. "Category" has no link part
        // at all, while "Empty" and "Blank" have a link whose path holds nothing or only spaces.
        BuildTree(host_.tree, {
                                  "Web|Local OR LAN|www.example.com",
                                  "Missing|Local OR LAN|/no/such/file.txt",
                                  "Mail|MAIL|mailto:ann@example.com",
                                  "Ftp|FTP|ftp://ftp.example.com/pub",
                                  "Bin|Recycle Station|",
                                  "Marks|Book Mark|",
                                  "Category",
                                  "Empty|Local OR LAN|",
                                  "Blank|Local OR LAN|   ",
                                  "Jump|Hyperlink|{Hyperlink} Category",
                                  "Package|DataPackage|{DataPackage} /no/such/package",
                                  "Multi|Local OR LAN|/data/own.txt",
                              });
        // The link given in the list above is position 0, so these three become positions 1, 2 and
        // 3, the numbers passed to RunSelectedLink below.
        TNode* multi = Node("Multi");
        AddLink(multi, LinkKind::Mail, "mailto:bob@example.com");
        AddLink(multi, LinkKind::LocalOrLan, "/data/further.txt");
        AddLink(multi, LinkKind::Hyperlink, "{Hyperlink} Web");
    }

    TNode* Node(const QString& path) const { return FindNodeByPath(path, host_.tree); }
    FakeRunHost host_;
    // Installed as the shell opener while the fixture lives; its destructor puts the previous one
    // back.
    RecordingShellOpener opener_;
    // A person no code is handed: a failure goes to the host alone.
    ScriptedPerson person_;
};

TEST_F(RunLinkTest, WebLinkOpensAndIsRecorded) {
    RunNode(host_, Node("Web"));
    EXPECT_EQ(opener_.Opened(), QStringList{"www.example.com"});
    EXPECT_EQ(host_.calls, QStringList{"record Web|0|www.example.com"});
}

TEST_F(RunLinkTest, LinkTheDesktopCannotOpenIsStillRecorded) {
    // Takes the place of opener_ until the end of this test, so the path shows up in
    // failing.Opened() and the attempt is answered with kReason.
    RecordingShellOpener failing(false);
    RunNode(host_, Node("Missing"));
    EXPECT_EQ(failing.Opened(), QStringList{"/no/such/file.txt"});
    // The record is made whether or not the desktop managed to open the path.
    EXPECT_EQ(host_.calls, QStringList{"record Missing|0|/no/such/file.txt"});
    const ScriptedPerson& told = host_.told;
    ASSERT_EQ(told.AllShown().size(), 1u);
    EXPECT_EQ(told.LastText(),
              test::CannotOpenText("/no/such/file.txt", RecordingShellOpener::kReason));
    EXPECT_EQ(told.AllShown().front().icon, PersonInterface::Icon::Error);
    EXPECT_TRUE(person_.AllShown().empty());
}

TEST_F(RunLinkTest, WhileBrowsingTheRunOpensButIsNotRecorded) {
    host_.browsing = true;
    RunNode(host_, Node("Web"));
    EXPECT_EQ(opener_.Opened(), QStringList{"www.example.com"});
    EXPECT_TRUE(host_.calls.isEmpty());
}

TEST_F(RunLinkTest, NodesWithNothingToRunDoNothing) {
    RunNode(host_, nullptr);
    // Mail and FTP links have a usable path here and still do nothing through RunNode, so the kind
    // decides before the path does.
    for (const char* name : {"Mail", "Ftp", "Bin", "Marks", "Category", "Empty", "Blank"}) {
        SCOPED_TRACE(name);
        RunNode(host_, Node(name));
    }
    EXPECT_TRUE(opener_.Opened().isEmpty());
    EXPECT_TRUE(host_.calls.isEmpty());
    EXPECT_TRUE(host_.told.AllShown().empty());
    EXPECT_TRUE(person_.Texts().isEmpty());
}

TEST_F(RunLinkTest, NodeAndPackageLinksRunInsideTheProgram) {
    RunNode(host_, Node("Jump"));
    EXPECT_EQ(host_.calls, QStringList{"select Category"});

    RunNode(host_, Node("Package"));
    EXPECT_EQ(host_.told.Headlines(),
              QStringList{"There is integrated data information in folder [/no/such/package]!"});
    EXPECT_TRUE(person_.AllShown().empty());
    // Still only the earlier selection: the refused package added neither an "open" nor a
    // "record".
    EXPECT_EQ(host_.calls, QStringList{"select Category"});
    EXPECT_TRUE(opener_.Opened().isEmpty());
}

TEST_F(RunLinkTest, FurtherLinkIsRecordedAtItsDisplayPositionThenBrowsingEnds) {
    RunSelectedLink(host_, Node("Multi"), 2);
    EXPECT_EQ(opener_.Opened(), QStringList{"/data/further.txt"});
    // The recorded position counts the node's own link as 0, so 2 means the third link.
    EXPECT_EQ(host_.calls, (QStringList{"record Multi|2|/data/further.txt", "end"}));
}

TEST_F(RunLinkTest, FurtherLinkWhileBrowsingIsNotRecorded) {
    // The fake's EndBrowsing only logs and leaves this flag set, so the host counts as browsing
    // for the whole call.
    host_.browsing = true;
    RunSelectedLink(host_, Node("Multi"), 2);
    EXPECT_EQ(opener_.Opened(), QStringList{"/data/further.txt"});
    EXPECT_EQ(host_.calls, QStringList{"end"});
}

TEST_F(RunLinkTest, FurtherLinksOfOtherKinds) {
    RunSelectedLink(host_, Node("Multi"), 1);
    // A mail link is neither opened nor recorded, yet browsing still ends, unlike the cases below
    // where no link exists.
    EXPECT_EQ(host_.calls, QStringList{"end"});

    host_.calls.clear();
    RunSelectedLink(host_, Node("Multi"), 3);
    EXPECT_EQ(host_.calls, (QStringList{"select Web", "end"}));
    EXPECT_TRUE(opener_.Opened().isEmpty());
}

TEST_F(RunLinkTest, NoNodeOrNoSuchLinkDoesNothing) {
    // With no node, not even "end" is logged. The same holds for the positions below; Multi has
    // four links, 0 to 3, so LinkCount() is the first position past them.
    RunSelectedLink(host_, nullptr, 2);
    // No row, the node's own link, and a position the node no longer has.
    for (int position : {-1, 0, Node("Multi")->LinkCount()})
        RunSelectedLink(host_, Node("Multi"), position);
    EXPECT_TRUE(opener_.Opened().isEmpty());
    EXPECT_TRUE(host_.calls.isEmpty());
}

TEST_F(RunLinkTest, RunLocalLinkRecordsTheGivenNodeAndPosition) {
    // Category has no links and 5 is no position of it: both are passed through unchecked. The
    // opener gets the trimmed path, while the record keeps the spaces as given.
    RunLocalLink(host_, " /data/x.txt ", Node("Category"), 5);
    EXPECT_EQ(opener_.Opened(), QStringList{"/data/x.txt"});
    EXPECT_EQ(host_.calls, QStringList{"record Category|5| /data/x.txt "});
}

}  // namespace
}  // namespace tavlo
