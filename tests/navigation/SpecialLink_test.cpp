/*
 * Covers the links that lead to a place inside the program: node links, followed by
 * JumpToLinkedNode, and package links, opened by OpenLinkedPackage, with RunSpecialLink choosing
 * between them by kind. A node link holds a path and can also remember a node; the remembered node
 * is used while it is still in the main tree, otherwise the path is looked up and the result
 * remembered. JumpToLinkedNode returns its failure to the caller, whereas the other two have the
 * host tell it.
 */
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

// A root of the tree whose one link is of the kind and path.
TNode* LinkNode(TNodeTree& tree, const QString& kind, const QString& path) {
    // Repeated calls leave several roots named "Link" in one tree, so tests use the returned
    // pointer and do not look the node up by name.
    TNode* node = tree.Insert(nullptr, -1, "Link");
    test::AddLink(node, kind, path);
    return node;
}

TNode* NodeLink(TNodeTree& tree, const QString& nodePath) {
    return LinkNode(tree, LinkKind::Hyperlink, AddPrefix(kHyperlinkPrefix, nodePath));
}

// Gives the node that the link remembers, null while it has found none.
TNode* LinkedNodeOf(const TNode* node, int position = 0) {
    return node->LinkAt(position).linked->Get();
}

class JumpToLinkedNodeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BuildTree(host_.tree, {"Work", "\tMemo", "Home"});
        // The tab in the list makes Memo a child of Work, and a backslash separates the names in a
        // path. The tree owns both nodes; these pointers only borrow them.
        memo_ = FindNodeByPath("Work\\Memo", host_.tree);
        home_ = FindNodeByPath("Home", host_.tree);
    }

    FakeRunHost host_;
    TNode* memo_ = nullptr;
    TNode* home_ = nullptr;
};

TEST_F(JumpToLinkedNodeTest, FindsTheNodeByPathAndThenDirectly) {
    // The path differs from the node's name in letter case only, and still matches.
    TNode* jump = NodeLink(host_.tree, "work\\MEMO");
    EXPECT_TRUE(JumpToLinkedNode(host_, jump, 0));
    EXPECT_EQ(LinkedNodeOf(jump), memo_);

    // Renamed since: the link still reaches it.
    host_.tree.SetText(memo_, "Notes");
    EXPECT_TRUE(JumpToLinkedNode(host_, jump, 0));
    // After the rename the stored path "work\MEMO" names no node, so the second selection can only
    // have come from the remembered one.
    EXPECT_EQ(host_.calls, (QStringList{"select Work\\Memo", "select Work\\Notes"}));
}

TEST_F(JumpToLinkedNodeTest, FoundNodeWinsOverThePath) {
    TNode* jump = NodeLink(host_.tree, "Work\\Memo");
    // Makes the remembered node and the path disagree on purpose: the path says Memo, the node is
    // Home.
    host_.tree.SetLinkedNode(jump, 0, home_);
    EXPECT_TRUE(JumpToLinkedNode(host_, jump, 0));
    EXPECT_EQ(host_.calls, QStringList{"select Home"});
}

TEST_F(JumpToLinkedNodeTest, NodeNoLongerInTheTreeIsLookedUpAgain) {
    TNode* jump = NodeLink(host_.tree, "Work\\Memo");
    host_.tree.SetLinkedNode(jump, 0, memo_);
    // Cut away (the undo journal keeps such nodes alive) and made anew.
    std::unique_ptr<TNode> cut = host_.tree.Take(memo_);
    // The old node is still alive in cut, so testing the remembered pointer for null would not be
    // enough; the jump has to notice that the node has left the tree.
    TNode* fresh = host_.tree.Insert(FindNodeByPath("Work", host_.tree), -1, "Memo");

    EXPECT_TRUE(JumpToLinkedNode(host_, jump, 0));
    EXPECT_EQ(host_.calls, QStringList{"select Work\\Memo"});
    // The logged call gives only a path, so the pointer is compared to show that the link now
    // remembers the new node.
    EXPECT_EQ(LinkedNodeOf(jump), fresh);
}

TEST_F(JumpToLinkedNodeTest, MissingNodeIsReported) {
    TNode* jump = NodeLink(host_.tree, "Work\\Gone");
    const Done jumped = JumpToLinkedNode(host_, jump, 0);
    EXPECT_TRUE(host_.calls.isEmpty());
    EXPECT_EQ(LinkedNodeOf(jump), nullptr);
    ASSERT_FALSE(jumped);
    EXPECT_EQ(jumped.Why().Text(), kNotFound);
    EXPECT_EQ(jumped.Why().icon, PersonInterface::Icon::Information);
    // The failure is only returned. Nothing reaches the host's person until a caller such as
    // RunSpecialLink passes it on.
    EXPECT_TRUE(host_.told.AllShown().empty());
}

TEST_F(JumpToLinkedNodeTest, DeletedNodeIsLookedUpByPath) {
    TNode* jump = NodeLink(host_.tree, "Home");
    {
        // This tree dies at the end of the block and takes the remembered node with it, so the
        // jump has to fall back to the path and must not touch the old node.
        TNodeTree other;
        BuildTree(other, {"Home"});
        host_.tree.SetLinkedNode(jump, 0, other.FirstRoot());
    }
    EXPECT_TRUE(JumpToLinkedNode(host_, jump, 0));
    EXPECT_EQ(host_.calls, QStringList{"select Home"});
}

// A further link is taken by its position, and a loaded list keeps the node it found
// without being unpacked.
TEST_F(JumpToLinkedNodeTest, TheLinkAtThePositionKeepsItsNode) {
    for (const bool packed : {false, true}) {
        SCOPED_TRACE(packed);
        host_.calls.clear();
        TNode* node = host_.tree.Insert(nullptr, -1, "Several");
        test::GiveLinks(
            node,
            {{LinkKind::Hyperlink, "{Hyperlink} Work"}, {LinkKind::Hyperlink, "{Hyperlink} Home"}},
            packed);
        // Address of the stored characters, compared again after the jump. An unchanged address
        // shows that remembering the node did not rebuild the link's text.
        const void* path = node->LinkAt(1).path.data();
        EXPECT_TRUE(JumpToLinkedNode(host_, node, 1));
        EXPECT_EQ(host_.calls, QStringList{"select Home"});
        EXPECT_EQ(LinkedNodeOf(node, 1), home_);
        // The first link is also a valid node link, but only the one at the requested position is
        // resolved.
        EXPECT_EQ(LinkedNodeOf(node, 0), nullptr);
        EXPECT_EQ(node->LinkAt(1).path.data(), path);
    }
}

class OpenLinkedPackageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(root_).mkpath("Songs/Tavlo"));
        // The three files lie in a Tavlo folder below Songs, and their presence is enough for
        // these tests: they are created empty.
        for (const char* name : {"Data.mdb", "operateinfo", "TData.fam"}) {
            QFile file(songs_ + "/Tavlo/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // A folder that exists but has no Tavlo folder in it, for the refusal below.
        ASSERT_TRUE(QDir(root_).mkpath("Empty"));
        host_.packageFolder = root_;
    }

    QTemporaryDir dir_;
    // Built from dir_, as songs_ is from root_, so the declaration order of these three has to
    // stay.
    const QString root_ = dir_.path();
    const QString songs_ = root_ + "/Songs";
    FakeRunHost host_;
    // A person no code is handed: a failure goes to the host alone.
    ScriptedPerson person_;
};

TEST_F(OpenLinkedPackageTest, OpensThePackageFolderTheLinkNames) {
    // Six spellings of one folder: with a space or none after the prefix, with outer spaces, with
    // a trailing slash or backslash, naming the inner Tavlo folder, and relative to packageFolder.
    // Each must open songs_, so ".../Songs/Tavlo" leads to ".../Songs".
    const QString links[] = {
        "{DataPackage} " + songs_,
        "  {DataPackage} " + songs_ + "\\ ",
        "{DataPackage} " + songs_ + "/",
        "{DataPackage}" + songs_,
        "{DataPackage} " + songs_ + "/Tavlo",
        "{DataPackage} Songs",  // inside the open package's folder
    };
    TNode* node = host_.tree.Insert(nullptr, -1, "Packages");
    for (const QString& link : links) test::AddLink(node, LinkKind::DataPackage, link);
    // Links were added in array order to a node that had none, so a position is also the index
    // into links.
    for (int position = 0; position < node->LinkCount(); ++position) {
        SCOPED_TRACE(links[position].toStdString());
        host_.calls.clear();
        EXPECT_TRUE(OpenLinkedPackage(host_, node, position));
        EXPECT_EQ(host_.calls, QStringList{"open " + songs_});
    }
    EXPECT_TRUE(host_.told.AllShown().empty());
    EXPECT_TRUE(person_.AllShown().empty());
}

TEST_F(OpenLinkedPackageTest, FolderWithoutAPackageIsReportedAndNotOpened) {
    const QString empty = root_ + "/Empty";
    TNode* node =
        LinkNode(host_.tree, LinkKind::DataPackage, AddPrefix(kDataPackagePrefix, empty + "\\"));
    EXPECT_FALSE(OpenLinkedPackage(host_, node, 0));
    EXPECT_TRUE(host_.calls.isEmpty());
    ASSERT_EQ(host_.told.AllShown().size(), 1u);
    // The folder is named without the trailing backslash that the link carries.
    EXPECT_EQ(host_.told.Headlines(),
              QStringList{"There is integrated data information in folder [" + empty + "]!"});
    EXPECT_EQ(host_.told.AllShown()[0].icon, PersonInterface::Icon::Error);
    EXPECT_TRUE(person_.AllShown().empty());
}

TEST(RunSpecialLink, HandlesNodeAndPackageLinksOnly) {
    FakeRunHost host;
    BuildTree(host.tree, {"Work"});
    ScriptedPerson person;
    RecordingShellOpener opener;

    // True means that the link was of a kind handled here, not that the jump or the opening
    // succeeded, as the next cases show.
    EXPECT_TRUE(RunSpecialLink(host, NodeLink(host.tree, "Work"), 0));
    EXPECT_EQ(host.calls, QStringList{"select Work"});
    // A node link to no node is handled too, and the host tells why it found none.
    EXPECT_TRUE(RunSpecialLink(host, NodeLink(host.tree, "Gone"), 0));
    ASSERT_EQ(host.told.AllShown().size(), 1u);
    EXPECT_EQ(host.told.LastText(), kNotFound);
    EXPECT_EQ(host.told.AllShown()[0].icon, PersonInterface::Icon::Information);
    host.told.ClearTexts();

    // Handled even when the folder holds no package: the host tells the check's refusal.
    EXPECT_TRUE(RunSpecialLink(
        host, LinkNode(host.tree, LinkKind::DataPackage, "{DataPackage} /no/such/package"), 0));
    EXPECT_EQ(host.told.Headlines(),
              QStringList{"There is integrated data information in folder [/no/such/package]!"});
    EXPECT_TRUE(person.AllShown().empty());
    host.told.ClearTexts();

    host.calls.clear();
    person.ClearTexts();
    for (const QString& kind : {LinkKind::LocalOrLan, LinkKind::Mail, LinkKind::Ftp,
                                LinkKind::BookMark, LinkKind::RecycleStation, QString()}) {
        SCOPED_TRACE(kind.toStdString());
        // The path keeps its node prefix for every kind, and Work exists, so a true result would
        // mean that the prefix had been used in place of the kind.
        EXPECT_FALSE(RunSpecialLink(host, LinkNode(host.tree, kind, "{Hyperlink} Work"), 0));
    }
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_TRUE(person.Texts().isEmpty());
    EXPECT_TRUE(host.told.AllShown().empty());
    // A Local OR LAN link is not opened here either; false leaves it to the caller.
    EXPECT_TRUE(opener.Opened().isEmpty());
}

}  // namespace
}  // namespace tavlo
