#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "model/LinkPath.h"
#include "navigation/RunTestSupport.h"
#include "navigation/SpecialLink.h"
#include "support/ScriptedPerson.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::BuildTree;
using test::FakeRunHost;
using test::RecordingShellOpener;
using test::ScriptedPerson;

const QString kNotFound = "No Found for Linked Node!";

LinkRecord Record(const QString& kind, const QString& path) {
    LinkRecord record;
    record.FileDepositary = kind;
    record.FPlaceName = path;
    return record;
}

LinkRecord NodeLink(const QString& nodePath) {
    return Record(LinkKind::Hyperlink, AddPrefix(kHyperlinkPrefix, nodePath));
}

class JumpToLinkedNodeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BuildTree(host_.tree, {"Work", "\tMemo", "Home"});
        memo_ = FindNodeByPath("Work\\Memo", host_.tree);
        home_ = FindNodeByPath("Home", host_.tree);
    }

    FakeRunHost host_;
    ScriptedPerson person_;
    TNode* memo_ = nullptr;
    TNode* home_ = nullptr;
};

TEST_F(JumpToLinkedNodeTest, FindsTheNodeByPathAndThenDirectly) {
    LinkRecord record = NodeLink("work\\MEMO");
    JumpToLinkedNode(host_, record);
    EXPECT_EQ(record.LinkedNode.Get(), memo_);

    // Renamed since: the record still reaches it.
    host_.tree.SetText(memo_, "Notes");
    JumpToLinkedNode(host_, record);
    EXPECT_EQ(host_.calls, (QStringList{"select Work\\Memo", "select Work\\Notes"}));
    EXPECT_TRUE(person_.Texts().isEmpty());
}

TEST_F(JumpToLinkedNodeTest, FoundNodeWinsOverThePath) {
    LinkRecord record = NodeLink("Work\\Memo");
    record.LinkedNode = NodeRef(home_);
    JumpToLinkedNode(host_, record);
    EXPECT_EQ(host_.calls, QStringList{"select Home"});
}

TEST_F(JumpToLinkedNodeTest, NodeNoLongerInTheTreeIsLookedUpAgain) {
    LinkRecord record = NodeLink("Work\\Memo");
    record.LinkedNode = NodeRef(memo_);
    // Cut away (the undo journal keeps such nodes alive) and made anew.
    std::unique_ptr<TNode> cut = host_.tree.Take(memo_);
    TNode* fresh = host_.tree.Insert(FindNodeByPath("Work", host_.tree), -1, "Memo");

    JumpToLinkedNode(host_, record);
    EXPECT_EQ(host_.calls, QStringList{"select Work\\Memo"});
    EXPECT_EQ(record.LinkedNode.Get(), fresh);
}

TEST_F(JumpToLinkedNodeTest, MissingNodeIsReported) {
    LinkRecord record = NodeLink("Work\\Gone");
    JumpToLinkedNode(host_, record);
    EXPECT_TRUE(host_.calls.isEmpty());
    EXPECT_EQ(record.LinkedNode.Get(), nullptr);
    ASSERT_EQ(person_.AllShown().size(), 1u);
    EXPECT_EQ(person_.AllShown()[0].text, kNotFound);
    EXPECT_EQ(person_.AllShown()[0].icon, PersonInterface::Icon::Information);
    EXPECT_FALSE(person_.AllShown()[0].question);
}

TEST_F(JumpToLinkedNodeTest, DeletedNodeIsLookedUpByPath) {
    LinkRecord record = NodeLink("Home");
    {
        TNodeTree other;
        BuildTree(other, {"Home"});
        record.LinkedNode = NodeRef(other.FirstRoot());
    }
    JumpToLinkedNode(host_, record);
    EXPECT_EQ(host_.calls, QStringList{"select Home"});
}

class OpenLinkedPackageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(root_).mkpath("Songs/Tavlo"));
        for (const char* name : {"Data.mdb", "operateinfo", "TData.fam"}) {
            QFile file(songs_ + "/Tavlo/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QDir(root_).mkpath("Empty"));
        host_.packageFolder = root_;
    }

    QTemporaryDir dir_;
    const QString root_ = dir_.path();
    const QString songs_ = root_ + "/Songs";
    FakeRunHost host_;
    ScriptedPerson person_;
};

TEST_F(OpenLinkedPackageTest, OpensThePackageFolderTheLinkNames) {
    const QString links[] = {
        "{DataPackage} " + songs_,
        "  {DataPackage} " + songs_ + "\\ ",
        "{DataPackage} " + songs_ + "/",
        "{DataPackage}" + songs_,
        "{DataPackage} " + songs_ + "/Tavlo",
        "{DataPackage} Songs",  // inside the open package's folder
    };
    for (const QString& link : links) {
        SCOPED_TRACE(link.toStdString());
        host_.calls.clear();
        EXPECT_TRUE(OpenLinkedPackage(host_, Record(LinkKind::DataPackage, link)));
        EXPECT_EQ(host_.calls, QStringList{"open " + songs_});
    }
    EXPECT_TRUE(person_.Texts().isEmpty());
}

TEST_F(OpenLinkedPackageTest, FolderWithoutAPackageIsReportedAndNotOpened) {
    const QString empty = root_ + "/Empty";
    EXPECT_FALSE(OpenLinkedPackage(
        host_, Record(LinkKind::DataPackage, AddPrefix(kDataPackagePrefix, empty + "\\"))));
    EXPECT_TRUE(host_.calls.isEmpty());
    ASSERT_EQ(person_.AllShown().size(), 1u);
    EXPECT_EQ(person_.AllShown()[0].text,
              "There is integrated data information in folder [" + empty + "]!");
    EXPECT_EQ(person_.AllShown()[0].icon, PersonInterface::Icon::Error);
}

TEST(RunSpecialLink, HandlesNodeAndPackageLinksOnly) {
    FakeRunHost host;
    BuildTree(host.tree, {"Work"});
    ScriptedPerson person;
    RecordingShellOpener opener;

    LinkRecord jump = NodeLink("Work");
    EXPECT_TRUE(RunSpecialLink(host, jump));
    EXPECT_EQ(host.calls, QStringList{"select Work"});

    // Handled even when the folder holds no package: the check has told the person.
    LinkRecord package = Record(LinkKind::DataPackage, "{DataPackage} /no/such/package");
    EXPECT_TRUE(RunSpecialLink(host, package));
    EXPECT_EQ(person.Texts(),
              QStringList{"There is integrated data information in folder [/no/such/package]!"});

    host.calls.clear();
    person.ClearTexts();
    for (const QString& kind : {LinkKind::LocalOrLan, LinkKind::Mail, LinkKind::Ftp,
                                LinkKind::BookMark, LinkKind::RecycleStation, QString()}) {
        SCOPED_TRACE(kind.toStdString());
        LinkRecord record = Record(kind, "{Hyperlink} Work");
        EXPECT_FALSE(RunSpecialLink(host, record));
    }
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_TRUE(person.Texts().isEmpty());
    EXPECT_TRUE(opener.Opened().isEmpty());
}

}  // namespace
}  // namespace tavlo
