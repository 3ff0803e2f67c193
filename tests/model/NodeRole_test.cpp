/*
 * Checks how a node's role follows from its first link. RoleOfLink is tried alone on a table of
 * kind, path and whether the node holds others; RoleOf is then tried on nodes in a tree, where its
 * answer must keep up with edits to links and children. Links still in their packed, loaded form
 * must be read without being unpacked.
 */
#include <gtest/gtest.h>

#include "model/NodeRole.h"
#include "model/NodeTree.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::AddLink;
using test::BuildTree;

struct RoleCase {
    const char* kind;
    const char* path;
    bool holdsNodes;
    NodeRole role;
};

// Hyperlink, DataPackage, Recycle Station and Book Mark settle the role by themselves, whatever
// the path. With the other kinds a blank path gives Category, even for MAIL, and otherwise the
// path matters: FTP with / is a LinkedFolder, not a LinkedUrl. In these rows holdsNodes changes
// nothing except the bin's choice between empty and full.
TEST(RoleOfLink, ByKindThenPath) {
    const RoleCase cases[] = {
        {"Local OR LAN", "", false, NodeRole::Category},
        {"Local OR LAN", " \t ", false, NodeRole::Category},
        {"Local OR LAN", "/home/a.txt", false, NodeRole::LinkedFile},
        {"Local OR LAN", "  /home/a.txt", true, NodeRole::LinkedFile},
        {"Local OR LAN", "/home/www.example.org", false, NodeRole::LinkedFile},
        {"Local OR LAN", " WWW.example.org", false, NodeRole::LinkedUrl},
        {"Local OR LAN", "HTTPS://example.org", false, NodeRole::LinkedUrl},
        {"Local OR LAN", "ftp://example.org", false, NodeRole::LinkedUrl},
        {"MAIL", "someone@example.org", false, NodeRole::LinkedMail},
        {"Local OR LAN", "mailto:someone@example.org", false, NodeRole::LinkedMail},
        {"Local OR LAN", "  MailTo:someone@example.org?subject=Hi", false, NodeRole::LinkedMail},
        {"Local OR LAN", "/home/mailto:a", false, NodeRole::LinkedFile},
        {"Local OR LAN", "/", false, NodeRole::LinkedFolder},  // looked up on disk
        {"FTP", " / ", false, NodeRole::LinkedFolder},
        {"MAIL", "", false, NodeRole::Category},
        {"FTP", "ftp://example.org", false, NodeRole::LinkedUrl},
        {"", "/home/a.txt", false, NodeRole::LinkedFile},
        {"hyperlink", "/home/a.txt", false, NodeRole::LinkedFile},  // kinds compare exactly
        {"Hyperlink", "{Hyperlink} Work", false, NodeRole::Hyperlink},
        {"Hyperlink", "", false, NodeRole::Hyperlink},
        {"DataPackage", "{DataPackage} /home/songs", false, NodeRole::DataPackage},
        {"Recycle Station", "", false, NodeRole::RecycleBinEmpty},
        {"Recycle Station", "/home/a.txt", true, NodeRole::RecycleBinFull},
        {"Book Mark", "", true, NodeRole::Bookmark},
        {"Book Mark", "www.example.org", false, NodeRole::Bookmark},
    };
    for (const RoleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "|" << c.path << "|" << c.holdsNodes);
        EXPECT_EQ(RoleOfLink(c.kind, QString::fromUtf8(c.path), c.holdsNodes), c.role);
        // Loaded paths are read as UTF-8.
        EXPECT_EQ(RoleOfLink(c.kind, QUtf8StringView(c.path), c.holdsNodes), c.role);
    }
}

TEST(RoleOf, ANodeByItsFirstLinkAndTheBinByItsChildren) {
    TNodeTree tree;
    BuildTree(tree, {"plain", "empty list", "mail|MAIL|someone@example.org", "bin|Recycle Station|",
                     "mark|Book Mark|"});
    // An empty list must count the same as the first node, which was given no link.
    tree.SetLinks(tree.Root(1), LinkList());
    AddLink(tree.Root(2), LinkKind::Hyperlink, "{Hyperlink} plain");  // a second link: no say
    EXPECT_EQ(RoleOf(*tree.Root(0)), NodeRole::Category);
    EXPECT_EQ(RoleOf(*tree.Root(1)), NodeRole::Category);
    EXPECT_EQ(RoleOf(*tree.Root(2)), NodeRole::LinkedMail);

    TNode* bin = tree.Root(3);
    EXPECT_EQ(RoleOf(*bin), NodeRole::RecycleBinEmpty);
    TNode* deleted = tree.Insert(bin, -1, "deleted");
    EXPECT_EQ(RoleOf(*bin), NodeRole::RecycleBinFull);
    tree.Remove(deleted);
    EXPECT_EQ(RoleOf(*bin), NodeRole::RecycleBinEmpty);
    // Unlike the bin, a bookmark keeps its role when it gains a child.
    tree.Insert(tree.Root(4), -1, "kept");
    EXPECT_EQ(RoleOf(*tree.Root(4)), NodeRole::Bookmark);

    // Follows every change of the first link.
    tree.SetLinkPath(tree.Root(2), 0, "www.example.org");
    EXPECT_EQ(RoleOf(*tree.Root(2)), NodeRole::LinkedUrl);
    // Removing the first link moves the Hyperlink one up to first place, so that one now decides.
    tree.RemoveLink(tree.Root(2), 0);
    EXPECT_EQ(RoleOf(*tree.Root(2)), NodeRole::Hyperlink);
}

TEST(RoleOf, ReadsPackedLinksInPlace) {
    TNodeTree tree;
    TNode* node = tree.Insert(nullptr, -1, "loaded");
    test::GiveLinks(node, {{LinkKind::DataPackage, "{DataPackage} /home/songs"}}, true);
    // The address of the path's text tells whether the links were unpacked: it must be the same
    // after RoleOf has read them.
    const void* path = node->LinkAt(0).path.data();
    EXPECT_EQ(RoleOf(*node), NodeRole::DataPackage);
    EXPECT_EQ(node->LinkAt(0).path.data(), path);  // still packed
}

}  // namespace
}  // namespace tavlo
