/*
 * Checks copying of subtrees and marked parts between trees, and releasing of links, mostly by
 * building a source from indented text, running one operation and comparing a text description of
 * the result. Two things recur: whether the copy has lists of its own or shares the source's, told
 * by comparing the addresses that Links() returns, and whether a later change on one side stays
 * away from the other. That second rule holds for sharing copies too. The random test compares the
 * copy made in one go with a plain reference copy made node by node.
 */
#include <gtest/gtest.h>

#include <random>

#include "common/TQvProgressBar.h"
#include "model/SubtreeCopies.h"
#include "model/TreeSelection.h"
#include "model/TreeWalk.h"
#include "support/CountingObserver.h"
#include "support/NodeMarks.h"
#include "support/ScriptedPerson.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::AddLink;
using test::BuildTree;
using test::DescribeTree;
using test::Marks;
using test::SetMarks;

std::string Describe(const TNodeTree& tree) {
    return DescribeTree(tree).toStdString();
}

// Counts what observers hear.
using test::CountingObserver;

// ---- Copying -------------------------------------------------------------------------

TEST(SubtreeCopies, CopySubtreeCopiesStructureAttributesAndOwnLists) {
    TNodeTree source;
    BuildTree(source,
              {"A|Local OR LAN|/home/a.txt", "\tB", "\t\tC|Hyperlink|{Hyperlink} X", "\tD", "X"});
    TNode* a = source.Root(0);
    a->SetStateIndex(kPartlyChecked);
    AddLink(a, LinkKind::Mail, "someone@example.org", "second");
    source.SetLinkedNode(a, 1, source.Root(1));  // not a node link: not kept
    // NodeAt counts in tree order, A 0, B 1, C 2, so this is C, whose hyperlink record may name a
    // node.
    source.SetLinkedNode(source.NodeAt(2), 0, source.Root(1));

    TNodeTree target;
    BuildTree(target, {"T", "\tExisting"});
    CountingObserver observer;
    target.AddObserver(&observer);
    TNode* copy = CopySubtree(a, target.Root(0), true, CopyPosition::First, target);

    EXPECT_EQ(Describe(target), "T\n\tA\n\t\tB\n\t\t\tC\n\t\tD\n\tExisting");
    EXPECT_EQ(observer.inserts, 1);  // the whole copy arrives at once
    EXPECT_EQ(target.Root(0)->Child(0), copy);
    EXPECT_EQ(copy->StateIndex(), kPartlyChecked);
    ASSERT_EQ(copy->LinkCount(), 2);
    EXPECT_NE(copy->Links(), a->Links());
    const LinkRecord& second = *copy->Links()->At(1);
    EXPECT_EQ(second.FileDepositary, LinkKind::Mail);
    EXPECT_EQ(second.FPlaceName, "someone@example.org");
    EXPECT_EQ(second.FileDescription, "second");
    EXPECT_EQ(second.LinkedNode.Get(), nullptr);
    // The copied reference still names X in the source tree; it is not redirected into the target.
    EXPECT_EQ(copy->Child(0)->Child(0)->FirstLink()->LinkedNode.Get(), source.Root(1));

    target.SetLinkPath(copy, 0, "/elsewhere");
    EXPECT_EQ(a->FirstLink()->FPlaceName, "/home/a.txt");
    EXPECT_EQ(Describe(source), "A\n\tB\n\t\tC\n\tD\nX");
}

TEST(SubtreeCopies, CopySubtreeOfAnEmptyListGivesTheCopyItsOwn) {
    TNodeTree tree;
    BuildTree(tree, {"A"});
    TNode* a = tree.Root(0);
    // A has a list with no records, which is not the same as having no list. Adding to the copy
    // must not reach A, so the copy needs a list of its own here too.
    tree.SetLinks(a, LinkList());
    TNode* copy = CopySubtree(a, nullptr, true, CopyPosition::Last, tree);
    EXPECT_EQ(Describe(tree), "A\nA");
    AddLink(copy, LinkKind::LocalOrLan, "/home/a.txt");
    EXPECT_EQ(a->LinkCount(), 0);

    TNode* category = tree.Insert(nullptr, -1, "category");
    // This node has no list at all, yet copying with links gives the copy an empty one, so Links()
    // is not null there.
    TNode* categoryCopy = CopySubtree(category, nullptr, true, CopyPosition::First, tree);
    ASSERT_NE(categoryCopy->Links(), nullptr);
    EXPECT_TRUE(categoryCopy->Links()->IsEmpty());
    EXPECT_EQ(tree.Root(0), categoryCopy);
    EXPECT_EQ(CopySubtree(nullptr, nullptr, true, CopyPosition::First, tree), nullptr);
}

TEST(SubtreeCopies, CopySubtreeWithoutCopyingTakesTheVeryListsAlong) {
    TNodeTree tree;
    BuildTree(tree, {"A|Local OR LAN|/home/a.txt", "\tB|Local OR LAN|/home/b.txt"});
    TNodeTree journal;
    TNode* a = tree.Root(0);
    const LinkList* aList = a->Links();
    const LinkList* bList = a->Child(0)->Links();
    TNode* copy = CopySubtree(a, nullptr, false, CopyPosition::Last, journal);
    // Removing the source leaves the copy as the lists' single holder. While the source was there,
    // a path change would have needed a separate list, and the address check after the change
    // would fail.
    tree.Remove(a);
    EXPECT_EQ(copy->Links(), aList);
    EXPECT_EQ(copy->Child(0)->Links(), bList);
    // The only holder now: changed in place.
    journal.SetLinkPath(copy->Child(0), 0, "/home/b2.txt");
    EXPECT_EQ(copy->Child(0)->Links(), bList);
    EXPECT_EQ(copy->Child(0)->FirstLink()->FPlaceName, "/home/b2.txt");
}

// A copy for the clipboard or the undo journal never changes with its source, nor the
// source with it, whether it copied the lists or shares them, packed or not.
TEST(SubtreeCopies, ACopiedSubtreeAndItsSourceChangeApart) {
    for (const bool packed : {false, true})
        for (const bool copyLinks : {false, true}) {
            SCOPED_TRACE(testing::Message() << "packed " << packed << " copy " << copyLinks);
            TNodeTree tree;
            BuildTree(tree, {"A", "\tB|Local OR LAN|/home/b.txt"});
            TNode* a = tree.Root(0);
            test::GiveLinks(
                a, {{LinkKind::LocalOrLan, "/home/a.txt"}, {LinkKind::Mail, "a@example.org"}},
                packed);
            const QString original = test::DescribeTreeWithLinks(tree);
            TNodeTree clipboard;
            TNode* copy = CopySubtree(a, nullptr, copyLinks, CopyPosition::Last, clipboard);
            ASSERT_EQ(test::DescribeTreeWithLinks(clipboard), original);

            clipboard.SetLinkPath(copy, 0, "/copy/a.txt");
            clipboard.RemoveLink(copy, 1);
            clipboard.InsertLink(copy->Child(0), 0, {LinkKind::Ftp, "ftp://copy"});
            EXPECT_EQ(test::DescribeTreeWithLinks(tree), original);

            tree.ReplaceLink(a, 1, {LinkKind::Mail, "b@example.org"});
            tree.DropLinks(a->Child(0));
            EXPECT_EQ(test::DescribeTreeWithLinks(clipboard),
                      "A [Local OR LAN:/copy/a.txt]\n"
                      "\tB [FTP:ftp://copy] [Local OR LAN:/home/b.txt]");
        }
}

TEST(SubtreeCopies, CopySubtreeIntoItsOwnSubtreeCopiesItOnce) {
    TNodeTree tree;
    BuildTree(tree, {"A", "\tB", "\t\tC"});
    // The destination C lies inside the subtree being copied. The copy must take A, B and C as
    // they stood: three nodes become six, and the new ones are not copied again.
    CopySubtree(tree.Root(0), tree.NodeAt(2), false, CopyPosition::Last, tree);
    EXPECT_EQ(Describe(tree), "A\n\tB\n\t\tC\n\t\t\tA\n\t\t\t\tB\n\t\t\t\t\tC");
}

// A random forest whose nodes carry marks and lists of every form: none, empty, packed
// as loaded, or a list of records; some records link to other nodes. Deep chains make
// the tree stop keeping subtree sizes, as a chain built node by node does.
void BuildRandomForest(TNodeTree& tree, std::mt19937& random, int count, bool deepChain) {
    const QString kinds[] = {LinkKind::LocalOrLan, LinkKind::Mail, LinkKind::Hyperlink};
    for (int i = 0; i < count; ++i) {
        TNode* parent = tree.IsEmpty() || random() % 6 == 0
                            ? nullptr
                            : tree.NodeAt(int(random() % unsigned(tree.Count())));
        // A chain keeps appending under the last node in tree order, which in a chain is the
        // deepest one, so node i ends at depth i.
        if (deepChain && i > 0) parent = tree.NodeAt(tree.Count() - 1);
        TNode* node = tree.Insert(parent, -1, QStringLiteral("node %1 Ä").arg(i));
        node->SetStateIndex(int(random() % 4) - 1);
        // 0 leaves the node without a list, 1 gives an empty one, 2 a packed one and 3 a list of
        // records.
        const unsigned form = random() % 4;
        if (form == 0) continue;
        if (form == 1) {
            tree.SetLinks(node, LinkList());
            continue;
        }
        const QString& kind = kinds[random() % 3];
        test::GiveLinks(node,
                        {{LinkKind::LocalOrLan, QStringLiteral("/home/%1.txt").arg(i), "own"},
                         {kind, QStringLiteral("{Hyperlink} node %1").arg(i / 2), {}}},
                        form == 2);
        // At this point the tree holds i + 1 nodes, so index i / 2 is valid; for i = 0 the node
        // links to itself. The index counts in tree order, so the node found need not be the one
        // the path text names.
        if (kind == LinkKind::Hyperlink) tree.SetLinkedNode(node, 1, tree.NodeAt(i / 2));
    }
}

// The copy as made one node at a time, each with a copy of its list.
void CopyNodeByNode(const TNode* source, TNode* parent, int row, TNodeTree& target) {
    // The row places just the top node; children go in with -1, at the end, and so keep the
    // source's order.
    TNode* copy = target.Insert(parent, row, source->Utf8Text());
    copy->SetStateIndex(source->StateIndex());
    CopyLinkList(source, copy);
    for (int child = 0; child < source->ChildCount(); ++child)
        CopyNodeByNode(source->Child(child), copy, -1, target);
}

// A subtree copied in one go is the copy made node by node: names, marks, links and the
// nodes they name, and positions and sizes the target tree answers right.
TEST(SubtreeCopies, CopySubtreeGivesTheCopyMadeNodeByNode) {
    std::mt19937 random(11);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        TNodeTree source;
        const bool deepChain = round == 0;
        BuildRandomForest(source, random, deepChain ? 1100 : 300, deepChain);
        // Picking from the first quarter makes large subtrees likelier. In the chain of round 0
        // the index is at most 1100 / 4 - 1 = 274, so at least 1100 - 274 = 826 nodes are copied.
        const TNode* top = source.NodeAt(int(random() % unsigned(source.Count() / 4)));
        TNodeTree inOneGo;
        TNodeTree nodeByNode;
        for (TNodeTree* target : {&inOneGo, &nodeByNode}) BuildTree(*target, {"T", "\tExisting"});
        CopySubtree(top, inOneGo.Root(0), true, CopyPosition::First, inOneGo);
        CopyNodeByNode(top, nodeByNode.Root(0), 0, nodeByNode);

        ASSERT_EQ(test::DescribeTreeWithLinks(inOneGo), test::DescribeTreeWithLinks(nodeByNode));
        ASSERT_EQ(inOneGo.Count(), nodeByNode.Count());
        for (int i = 0; i < inOneGo.Count(); ++i) {
            const TNode* made = inOneGo.NodeAt(i);
            const TNode* expected = nodeByNode.NodeAt(i);
            // Names alone would not show wrong bookkeeping, so index, size and owning tree are
            // asked for each node as well. SubtreeSize counts the node itself, hence the + 1.
            ASSERT_EQ(inOneGo.AbsoluteIndex(made), i);
            ASSERT_EQ(inOneGo.SubtreeSize(made), CountDescendants(made) + 1);
            ASSERT_EQ(made->Tree(), &inOneGo);
            ASSERT_EQ(made->StateIndex(), expected->StateIndex());
            ASSERT_EQ(made->HasLinkList(), expected->HasLinkList());
            for (int link = 0; link < made->LinkCount(); ++link) {
                // The pointer is null for a record that cannot name a node, so both sides are
                // checked before Get(). Both copies name nodes of source, which is why plain
                // pointers can be compared.
                const NodeRef* linked = made->LinkAt(link).linked;
                const NodeRef* expectedLinked = expected->LinkAt(link).linked;
                ASSERT_EQ(linked ? linked->Get() : nullptr,
                          expectedLinked ? expectedLinked->Get() : nullptr);
            }
        }
    }
}

TEST(SubtreeCopies, CopyLinkListGivesANewListEvenFromNone) {
    TNodeTree tree;
    BuildTree(tree, {"from", "to|Local OR LAN|/old"});
    TNode* from = tree.Root(0);
    TNode* to = tree.Root(1);
    // Copying from a node without a list replaces the old list with an empty one instead of
    // leaving /old in place.
    CopyLinkList(from, to);
    ASSERT_NE(to->Links(), nullptr);
    EXPECT_TRUE(to->Links()->IsEmpty());
    EXPECT_EQ(from->Links(), nullptr);

    AddLink(from, LinkKind::Hyperlink, "{Hyperlink} to", "d");
    tree.SetLinkedNode(from, 0, to);
    CopyLinkList(from, to);
    ASSERT_EQ(to->LinkCount(), 1);
    EXPECT_NE(to->Links(), from->Links());
    EXPECT_EQ(to->FirstLink()->FPlaceName, "{Hyperlink} to");
    EXPECT_EQ(to->FirstLink()->FileDescription, "d");
    EXPECT_EQ(to->FirstLink()->LinkedNode.Get(), to);
}

// Marks are digits, one per node in tree order: 1 checked, 2 unchecked, 3 partly checked.
// CopyMarked may write to the source, so its marks are compared too.
struct MarkedCase {
    const char* name;
    std::initializer_list<const char*> source;
    std::string marks;
    std::string expected;
    std::string marksAfter;  // the source's marks afterwards
};

TEST(SubtreeCopies, CopyMarkedCopiesTheTakenPartOfEachRoot) {
    // In 112121 U is unchecked but its child D is taken, so U is copied between S1 and S3 and its
    // mark turns to 1, while E stays out. In 12212 C brings along its parent B, which attaches to
    // R, the nearest copied ancestor; A is skipped and keeps its 2.
    const MarkedCase cases[] = {
        {"all checked",
         {"R", "\tA", "\t\tB", "\tC", "S"},
         "11111",
         "R\n\tA\n\t\tB\n\tC\nS",
         "11111"},
        {"partly checked counts as taken", {"R", "\tA", "\tC"}, "312", "R\n\tA", "312"},
        {"nothing taken", {"R", "\tA"}, "22", "", "22"},
        {"a taken child brings its root along", {"R", "\tA", "\tC"}, "221", "R\n\tC", "121"},
        {"an untaken parent joins among its siblings' copies",
         {"R", "\tS1", "\tU", "\t\tD", "\t\tE", "\tS3"},
         "112121",
         "R\n\tS1\n\tU\n\t\tD\n\tS3",
         "111121"},
        {"only the parent joins, not the ancestors above it",
         {"R", "\tA", "\t\tB", "\t\t\tC", "\t\t\tD"},
         "12212",
         "R\n\tB\n\t\tC",
         "12112"},
        {"an untaken root stands aside for deeper parents",
         {"R", "\tA", "\t\tB", "S", "\tT"},
         "22122",
         "A\n\tB",
         "21122"},
    };
    for (const MarkedCase& c : cases) {
        TNodeTree source;
        BuildTree(source, c.source);
        SetMarks(source, c.marks);
        TNodeTree preview;
        // Each root is a call of its own; one with nothing taken adds no node, so the preview may
        // have fewer roots, or other ones, than the source.
        for (int row = 0; row < source.RootCount(); ++row)
            CopyMarked(source.Root(row), nullptr, preview);
        EXPECT_EQ(Describe(preview), c.expected) << c.name;
        EXPECT_EQ(Marks(source), c.marksAfter) << c.name;
    }
}

TEST(SubtreeCopies, CopyMarkedSharesListsAndPlacesTheRootFirstUnderATarget) {
    TNodeTree source;
    BuildTree(source, {"R|Local OR LAN|/home/r.txt", "\tA|Local OR LAN|/home/a.txt"});
    SetMarks(source, "11");
    TNodeTree target;
    BuildTree(target, {"T", "\tOld"});
    TNode* copy = CopyMarked(source.Root(0), target.Root(0), target);
    EXPECT_EQ(Describe(target), "T\n\tR\n\t\tA\n\tOld");
    EXPECT_EQ(copy, target.NodeAt(1));
    EXPECT_EQ(copy->Links(), source.Root(0)->Links());
    EXPECT_EQ(copy->Child(0)->Links(), source.NodeAt(1)->Links());
    EXPECT_EQ(copy->StateIndex(), kChecked);

    SetMarks(source, "21");  // the root is copied because its child is taken
    EXPECT_NE(CopyMarked(source.Root(0), nullptr, target), nullptr);
    // The call before may have checked the root because of its child, so the marks are set anew
    // before testing that nothing taken gives null.
    SetMarks(source, "22");
    EXPECT_EQ(CopyMarked(source.Root(0), nullptr, target), nullptr);
    EXPECT_EQ(CopyMarked(nullptr, nullptr, target), nullptr);
}

TEST(SubtreeCopies, CopyTreeWithMarksReplacesTheTargetSharingLists) {
    test::ScriptedPerson person;
    TNodeTree source;
    BuildTree(source,
              {"R|Local OR LAN|/home/r.txt", "\tA", "\t\tB|Local OR LAN|/home/b.txt", "\tC", "S"});
    TNodeTree target;
    BuildTree(target, {"stale", "\tstale child"});
    CountingObserver observer;
    target.AddObserver(&observer);
    TQvProgressBar progress(person);
    person.ClearTexts();

    CopyTreeWithMarks(source, target, kUnchecked, progress);

    EXPECT_EQ(Describe(target), "R\n\tA\n\t\tB\n\tC\nS");
    EXPECT_EQ(Marks(target), "22222");
    for (int i = 0; i < source.Count(); ++i)
        EXPECT_EQ(target.NodeAt(i)->Links(), source.NodeAt(i)->Links());
    // Shared for reading only: a change in the source leaves the copy as it was.
    source.SetLinkPath(source.Root(0), 0, "/home/changed.txt");
    EXPECT_EQ(target.Root(0)->FirstLink()->FPlaceName, "/home/r.txt");
    // The target is rebuilt as a whole, so its observers hear one reset instead of five inserts.
    EXPECT_EQ(observer.resets, 1);
    EXPECT_EQ(observer.inserts, 0);
    EXPECT_EQ(person.BusyDepth(), 0);
    const std::vector<int>& shown = person.Progress();
    // At least three values are needed before size() - 2 is used as an index. The last value is
    // the return to 0, so the order check leaves it out.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.back(), 0);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end() - 1));
    EXPECT_EQ(shown[shown.size() - 2], 80);  // the last node: 4 * 100 / 5
}

// ---- Releasing -----------------------------------------------------------------------

TEST(SubtreeCopies, ReleasingLinksNeverEmptiesAListHeldElsewhere) {
    TNodeTree tree;
    BuildTree(tree, {"A|Local OR LAN|/home/a.txt", "\tB|Local OR LAN|/home/b.txt",
                     "\t\tC|Local OR LAN|/home/c.txt"});
    TNodeTree wizard;
    SilentPerson nobody;
    TQvProgressBar progress(nobody);
    CopyTreeWithMarks(tree, wizard, kChecked, progress);

    // Releases the lists below the root and leaves the root's own, which needs ReleaseLinks. The
    // wizard tree shares all three lists, so letting go here must drop the node's hold and not
    // clear the records.
    ReleaseSubtreeLinks(tree.Root(0));
    EXPECT_EQ(tree.NodeAt(0)->LinkCount(), 1);
    EXPECT_EQ(tree.NodeAt(1)->Links(), nullptr);
    EXPECT_EQ(tree.NodeAt(2)->Links(), nullptr);
    ReleaseLinks(tree.Root(0));
    EXPECT_EQ(tree.Root(0)->Links(), nullptr);
    for (int i = 0; i < wizard.Count(); ++i) ASSERT_EQ(wizard.NodeAt(i)->LinkCount(), 1) << i;
    EXPECT_EQ(wizard.NodeAt(2)->FirstLink()->FPlaceName, "/home/c.txt");
}

TEST(SubtreeCopies, DeleteChildrenKeepsTheNodeAndItsList) {
    TNodeTree tree;
    BuildTree(tree,
              {"A|Local OR LAN|/home/a.txt", "\tB|Local OR LAN|/home/b.txt", "\t\tC", "\tD", "E"});
    TNodeTree journal;
    // The journal's copy shares B's list, so deleting B must not take that list away.
    CopySubtree(tree.NodeAt(1), nullptr, false, CopyPosition::Last, journal);
    TreeSelection selection(tree);
    selection.Select(tree.NodeAt(2));
    // C, the selected node, goes along with its parent B, so the selection has to end up empty
    // instead of pointing at a removed node.
    DeleteChildren(tree.Root(0));
    EXPECT_EQ(Describe(tree), "A\nE");
    EXPECT_EQ(tree.Count(), 2);
    EXPECT_EQ(selection.Selected(), nullptr);
    EXPECT_EQ(tree.Root(0)->FirstLink()->FPlaceName, "/home/a.txt");
    EXPECT_EQ(journal.Root(0)->FirstLink()->FPlaceName, "/home/b.txt");
}

}  // namespace
}  // namespace tavlo
