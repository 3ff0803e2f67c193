/*
 * Checks that links change only through the tree, and what each change does to the node, to
 * observers and to other nodes sharing its list. At the centre is kChanges, a table of edits that
 * three tests run on the same two starting links: with an observer, inside a reset and on a shared
 * list. Two of the three run each edit on packed links as well as on a list. Comparing Links()
 * pointers tells a change made in place from one made on a copy.
 */
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include "model/NodeTree.h"
#include "support/CountingObserver.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::CountingObserver;
using test::DescribeTreeWithLinks;

// Reading hands out nothing that can change a link: that goes through the tree.
static_assert(std::is_same_v<decltype(std::declval<const TNode&>().Links()), const LinkList*>);
static_assert(
    std::is_same_v<decltype(std::declval<const TNode&>().FirstLink()), const LinkRecord*>);
static_assert(std::is_same_v<decltype(std::declval<const LinkList&>().At(0)), const LinkRecord*>);
// Being a template, this turns a call that N does not offer here into false instead of a compile
// error, so the refusal can itself be asserted.
template <typename N>
concept ChangesLinksItself = requires(N& node, const QString& path) {
    node.SetLinks(LinkListPtr());
    node.OwnLinks();
    node.SetLinkPath(0, path);
};
static_assert(!ChangesLinksItself<TNode>);

LinkList MakeList(std::initializer_list<LinkRecord> records) {
    LinkList list;
    for (const LinkRecord& record : records) list.Add(record);
    return list;
}

using Change = std::function<void(TNodeTree&, TNode*)>;

struct ChangeCase {
    const char* name;
    Change change;
    const char* after;  // the node's line afterwards
};

// Each starts from a node with the links [Local OR LAN:/a] [MAIL:m@x].
const ChangeCase kChanges[] = {
    {"set",
     [](TNodeTree& t, TNode* n) {
         t.SetLinks(n, MakeList({{LinkKind::Ftp, "ftp://f"}}));
     },
     "N [FTP:ftp://f]"},
    {"set empty", [](TNodeTree& t, TNode* n) { t.SetLinks(n, LinkList()); }, "N"},
    {"drop", [](TNodeTree& t, TNode* n) { t.DropLinks(n); }, "N"},
    {"insert first",
     [](TNodeTree& t, TNode* n) {
         t.InsertLink(n, 0, {LinkKind::Ftp, "ftp://f"});
     },
     "N [FTP:ftp://f] [Local OR LAN:/a] [MAIL:m@x]"},
    {"insert between",
     [](TNodeTree& t, TNode* n) {
         t.InsertLink(n, 1, {LinkKind::Ftp, "ftp://f", "d"});
     },
     "N [Local OR LAN:/a] [FTP:ftp://f|d] [MAIL:m@x]"},
    {"append",
     [](TNodeTree& t, TNode* n) {
         // Position -1 means after the last link.
         t.InsertLink(n, -1, {LinkKind::Ftp, "ftp://f"});
     },
     "N [Local OR LAN:/a] [MAIL:m@x] [FTP:ftp://f]"},
    {"remove first", [](TNodeTree& t, TNode* n) { t.RemoveLink(n, 0); }, "N [MAIL:m@x]"},
    {"remove last", [](TNodeTree& t, TNode* n) { t.RemoveLink(n, 1); }, "N [Local OR LAN:/a]"},
    {"replace",
     [](TNodeTree& t, TNode* n) {
         t.ReplaceLink(n, 1, {LinkKind::Ftp, "ftp://f", "d"});
     },
     "N [Local OR LAN:/a] [FTP:ftp://f|d]"},
    {"set path", [](TNodeTree& t, TNode* n) { t.SetLinkPath(n, 0, "/b"); },
     "N [Local OR LAN:/b] [MAIL:m@x]"},
};

// A node "N" with the two links, packed as loaded or as a list.
TNode* AddNodeWithTwoLinks(TNodeTree& tree, bool packed) {
    TNode* node = tree.Insert(nullptr, -1, "N");
    test::GiveLinks(node, {{LinkKind::LocalOrLan, "/a"}, {LinkKind::Mail, "m@x"}}, packed);
    return node;
}

TEST(NodeTreeLinks, EveryChangeReachesTheNodeAndItsObservers) {
    for (const bool packed : {false, true})
        for (const ChangeCase& c : kChanges) {
            SCOPED_TRACE(testing::Message() << c.name << (packed ? " packed" : ""));
            TNodeTree tree;
            TNode* node = AddNodeWithTwoLinks(tree, packed);
            CountingObserver observer;
            // Attached only after the node has its links, so the count below is of the one edit
            // alone.
            tree.AddObserver(&observer);
            c.change(tree, node);
            EXPECT_EQ(DescribeTreeWithLinks(tree), c.after);
            EXPECT_EQ(observer.changes, 1);
            // The observer, declared after the tree, is destroyed before it, so it is taken off
            // first.
            tree.RemoveObserver(&observer);
        }
}

TEST(NodeTreeLinks, ChangesDuringAResetAreNotToldOneByOne) {
    TNodeTree tree;
    TNode* node = tree.Insert(nullptr, -1, "N");
    CountingObserver observer;
    tree.AddObserver(&observer);
    tree.BeginReset();
    for (const ChangeCase& c : kChanges) {
        // The edit before may have dropped or changed the links, and each edit expects the same
        // two, so they are given afresh.
        test::GiveLinks(node, {{LinkKind::LocalOrLan, "/a"}, {LinkKind::Mail, "m@x"}}, false);
        c.change(tree, node);
    }
    tree.EndReset();
    EXPECT_EQ(observer.changes, 0);
    EXPECT_EQ(observer.resets, 1);
}

// Two nodes share a list as the wizard's trees share the main tree's: whichever changes
// it gets a copy of its own, and the other reads on as before.
TEST(NodeTreeLinks, ASharedListIsCopiedBeforeItChanges) {
    for (const bool packed : {false, true})
        for (const bool changeTheSharer : {false, true})
            for (const ChangeCase& c : kChanges) {
                SCOPED_TRACE(testing::Message() << c.name << (packed ? " packed" : "")
                                                << (changeTheSharer ? " sharer" : " source"));
                TNodeTree main;
                TNode* source = AddNodeWithTwoLinks(main, packed);
                TNodeTree wizard;
                TNode* sharer = wizard.Insert(nullptr, -1, "N");
                wizard.ShareLinks(sharer, *source);
                // Without one list behind both nodes the copying would go untested, so this must
                // hold before the edit.
                ASSERT_EQ(sharer->Links(), source->Links());

                // Both directions count: the source must not see the sharer's edit, nor the sharer
                // the source's.
                TNodeTree& changed = changeTheSharer ? wizard : main;
                TNodeTree& other = changeTheSharer ? main : wizard;
                c.change(changed, changeTheSharer ? sharer : source);
                EXPECT_EQ(DescribeTreeWithLinks(changed), c.after);
                EXPECT_EQ(DescribeTreeWithLinks(other), "N [Local OR LAN:/a] [MAIL:m@x]");
            }
}

TEST(NodeTreeLinks, AListHeldByOneNodeChangesInPlace) {
    TNodeTree tree;
    TNode* node = AddNodeWithTwoLinks(tree, false);
    // Kept to compare addresses: an edit that made a copy would leave the node with a different
    // list.
    const LinkList* list = node->Links();
    tree.InsertLink(node, -1, {LinkKind::Ftp, "ftp://f"});
    tree.SetLinkPath(node, 0, "/b");
    tree.RemoveLink(node, 1);
    EXPECT_EQ(node->Links(), list);

    // Once the other holder has let go, a formerly shared list is the node's own again.
    TNodeTree wizard;
    TNode* sharer = wizard.Insert(nullptr, -1, "N");
    wizard.ShareLinks(sharer, *node);
    // Clearing deletes the sharer and with it the second hold on the list, so the next edit need
    // not copy.
    wizard.Clear();
    tree.SetLinkPath(node, 0, "/c");
    EXPECT_EQ(node->Links(), list);
}

TEST(NodeTreeLinks, ANodeLinkRemembersItsTargetQuietlyAndStaysPacked) {
    for (const bool packed : {false, true}) {
        SCOPED_TRACE(packed);
        TNodeTree tree;
        TNode* target = tree.Insert(nullptr, -1, "Target");
        TNode* node = tree.Insert(nullptr, -1, "N");
        test::GiveLinks(node, {{LinkKind::Hyperlink, "{Hyperlink} Target"}}, packed);
        // Unpacking the links would move the path's text, so its address is compared afterwards.
        const void* path = node->LinkAt(0).path.data();
        CountingObserver observer;
        tree.AddObserver(&observer);
        tree.SetLinkedNode(node, 0, target);
        tree.RemoveObserver(&observer);
        EXPECT_EQ(observer.changes, 0);  // nothing shown changes
        EXPECT_EQ(node->LinkAt(0).linked->Get(), target);
        EXPECT_EQ(node->LinkAt(0).path.data(), path);
    }
}

TEST(NodeTreeLinks, SharingANodeWithoutLinksSharesNone) {
    TNodeTree tree;
    TNode* none = tree.Insert(nullptr, -1, "none");
    TNode* sharer = tree.Insert(nullptr, -1, "sharer");
    tree.ShareLinks(sharer, *none);
    EXPECT_EQ(sharer->Links(), nullptr);
    // The sharer has no list yet, so it gets one for itself alone and the other node stays without
    // links.
    tree.InsertLink(sharer, 0, {LinkKind::Ftp, "ftp://f"});
    EXPECT_EQ(none->LinkCount(), 0);
    EXPECT_EQ(sharer->LinkCount(), 1);
}

}  // namespace
}  // namespace tavlo
