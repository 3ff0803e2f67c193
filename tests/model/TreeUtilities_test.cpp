/*
 * Exercises the free functions that work on node trees and on the texts of nodes and links: paths
 * and free names, copying, releasing links, check marks and string edits. Trees are built from
 * tab-indented lines, changed by the function under test, then turned back into text and compared.
 * Nodes are addressed by pre-order index, and marks are written as one digit per node in that same
 * order. Several tests also compare link list addresses, because whether a copy shares a list or
 * owns it is part of what is checked.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <random>

#include "common/TQvProgressBar.h"
#include "model/TreeSelection.h"
#include "model/TreeUtilities.h"
#include "support/CountingObserver.h"
#include "support/ScriptedPerson.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::AddLink;
using test::BuildTree;
using test::DescribeTree;

// The tree becomes one string with a tab per level and a line break between nodes, so a whole
// structure can be compared with a literal in one expectation.
std::string Describe(const TNodeTree& tree) {
    return DescribeTree(tree).toStdString();
}

// The marks of all nodes in pre-order, one digit each.
std::string Marks(const TNodeTree& tree) {
    // Readable only for states 0 to 9: a state of -1 would come out as '/', the character before
    // '0'.
    std::string marks;
    for (int i = 0; i < tree.Count(); ++i)
        marks += static_cast<char>('0' + tree.NodeAt(i)->StateIndex());
    return marks;
}

// Gives the nodes in pre-order the marks of the digits.
void SetMarks(TNodeTree& tree, const std::string& marks) {
    // A fatal assertion here leaves only this helper, not the calling test, which then runs on
    // with the marks unset. It also needs the function to return void.
    ASSERT_EQ(static_cast<int>(marks.size()), tree.Count());
    // The digits are the state values themselves: 1 is checked, 2 unchecked, 3 partly checked and
    // 0 a node without a check box. "312" on R, A, C thus makes R partly checked, A checked and C
    // unchecked.
    for (int i = 0; i < tree.Count(); ++i)
        tree.NodeAt(i)->SetStateIndex(marks[static_cast<size_t>(i)] - '0');
}

// Counts what observers hear.
using test::CountingObserver;

// ---- Naming and finding --------------------------------------------------------------

TEST(TreeUtilities, CleanNodeNameDropsLineBreaksAndLeadingBlanks) {
    // Line breaks go wherever they stand, blanks and tabs only at the front. So " Two words  "
    // keeps its two trailing blanks and "inner\ttab" its tab, while a text of nothing but blanks
    // and breaks becomes empty.
    const std::pair<const char*, const char*> cases[] = {
        {"Name", "Name"},
        {"\t  Name", "Name"},
        {"Na\r\nme", "Name"},
        {"\n\tName", "Name"},  // a break before the blanks must not shield them
        {" Two words  ", "Two words  "},
        {"inner\ttab", "inner\ttab"},
        {" \t \r\n", ""},
        {"", ""},
    };
    for (const auto& [typed, clean] : cases)
        EXPECT_EQ(CleanNodeName(QString::fromUtf8(typed)), QString::fromUtf8(clean)) << typed;
}

class TreeUtilitiesPaths : public ::testing::Test {
  protected:
    // The tests refer to these nodes by pre-order index: Work 0, Memo 1, Draft 2, Plans 3, Home 4,
    // its Memo 5, a node with an empty name 6, Hidden 7, the second root work 8 and Second 9.
    // Adding or reordering a line shifts the expected numbers.
    void SetUp() override {
        BuildTree(tree, {"Work", "\tMemo", "\t\tDraft", "\tPlans", "Home", "\tMemo", "\t",
                         "\t\tHidden", "work", "\tSecond"});
    }
    TNodeTree tree;
};

TEST_F(TreeUtilitiesPaths, NodePathJoinsNamesFromTheRoot) {
    EXPECT_EQ(NodePath(tree.NodeAt(2)), "Work\\Memo\\Draft");
    EXPECT_EQ(NodePath(tree.NodeAt(0)), "Work");
    // Node 6 has an empty name but still counts as a level, so two separators stand side by side.
    EXPECT_EQ(NodePath(tree.NodeAt(7)), "Home\\\\Hidden");
    EXPECT_EQ(NodePath(nullptr), "");
}

TEST_F(TreeUtilitiesPaths, FindNodeByPathFollowsThePathIgnoringCase) {
    // An index of -1 means that nothing may be found; the expectation then compares with what
    // NodeAt gives for -1. "\\Work" fails because its first piece is empty and no root has an
    // empty name.
    const std::pair<const char*, int> cases[] = {
        {"Work", 0},
        {"work\\memo", 1},
        {"WORK\\MEMO\\DRAFT", 2},
        {"Home\\Memo", 5},
        {"Work\\", 0},  // a trailing separator adds no piece
        {"Home\\\\Hidden", 7},
        {"Work\\\\Memo", -1},  // Work has no child with an empty name
        {"Work\\Memo\\Draft\\More", -1},
        {"Memo", -1},
        {"\\Work", -1},
        {"Work\\Second", -1},  // the first root named work is the one followed
        {"", -1},
    };
    // One finder answers the whole series of lookups, so a miss or a partial match must not
    // disturb the next one.
    NodePathFinder finder(tree);
    QStringList paths;
    for (const auto& [path, index] : cases) {
        EXPECT_EQ(FindNodeByPath(QString::fromUtf8(path), tree), tree.NodeAt(index)) << path;
        EXPECT_EQ(finder.Find(QString::fromUtf8(path)), tree.NodeAt(index)) << path;
        // The views made below only refer to this text, so the list has to hold each path for as
        // long as they are used.
        paths << QString::fromUtf8(path);
    }
    // Followed side by side, paths of different lengths end apart from one another.
    const std::vector<QStringView> views(paths.begin(), paths.end());
    // FindAll answers by position, so the result needs one slot per path before the call.
    std::vector<TNode*> found(views.size());
    finder.FindAll(views, found);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(found[i], tree.NodeAt(cases[i].second)) << cases[i].first;
}

TEST(TreeUtilities, NodePathFinderAgreesWithTheScanOnLongLists) {
    TNodeTree tree;
    TNode* parent = tree.Insert(nullptr, -1, "Parent");
    // Interleaves the two lists: Parent stays root 0 and "Root n" becomes root n + 1, while "Child
    // n" becomes child n of Parent.
    for (int i = 0; i < 40; ++i) {
        tree.Insert(nullptr, -1, QStringLiteral("Root %1").arg(i));
        tree.Insert(parent, -1, QStringLiteral("Child %1").arg(i));
    }
    TNode* firstTwin = tree.Insert(parent, -1, "Twin");
    tree.Insert(parent, -1, "TWIN");
    tree.Insert(nullptr, -1, "parent");  // a later root of the same name is never reached
    NodePathFinder finder(tree);
    QStringList paths;
    // The plain scan is the yardstick here, not NodeAt(i): the path of the second twin or of the
    // later root "parent" leads to the earlier node of that name, so i itself would be the wrong
    // answer for them.
    for (int i = 0; i < tree.Count(); ++i) {
        const QString path = NodePath(tree.NodeAt(i));
        EXPECT_EQ(finder.Find(path), FindNodeByPath(path, tree)) << path.toStdString();
        // Each path goes in twice, as it is and in capitals, so the batch also holds different
        // spellings that must end at the same node.
        paths << path << path.toUpper();
    }
    const std::vector<QStringView> views(paths.begin(), paths.end());
    std::vector<TNode*> found(views.size());
    finder.FindAll(views, found);
    for (size_t i = 0; i < views.size(); ++i)
        EXPECT_EQ(found[i], FindNodeByPath(paths[qsizetype(i)], tree))
            << paths[qsizetype(i)].toStdString();
    EXPECT_EQ(finder.Find("PARENT\\twin"), firstTwin);
    EXPECT_EQ(finder.Find("Parent\\Child 40"), nullptr);
    // Root 0 is Parent, so "Root 7" is the root at row 8.
    EXPECT_EQ(finder.Find("root 7"), tree.Root(8));
    EXPECT_EQ(finder.Find(""), nullptr);
}

TEST(TreeUtilities, NodePathFinderFoldsTheCaseOfAnyLetter) {
    TNodeTree tree;
    TNode* umlaut = tree.Insert(nullptr, -1, QStringLiteral(u"Ärger"));
    TNode* greek = tree.Insert(umlaut, -1, QStringLiteral(u"ΣΟΦΙΑ"));
    // This four-byte UTF-8 sequence is a character beyond the 16-bit range, which QString stores
    // as a surrogate pair. Folding each 16-bit unit by itself would leave it unmatched with its
    // lower-case form in the cases below.
    TNode* deseret = tree.Insert(greek, -1, QString::fromUtf8("\xF0\x90\x90\x80"));
    NodePathFinder finder(tree);
    // Only case is folded, not accents: "Arger" must not find "Ärger".
    const std::pair<QString, TNode*> cases[] = {
        {QStringLiteral(u"ärger"), umlaut},
        {QStringLiteral(u"ÄRGER\\σοφια"), greek},
        {QStringLiteral(u"ärger\\ΣΟΦΙΑ\\") + QString::fromUtf8("\xF0\x90\x90\xA8"), deseret},
        {QStringLiteral(u"Arger"), nullptr},
    };
    for (const auto& [path, node] : cases) {
        EXPECT_EQ(finder.Find(path), node) << path.toStdString();
        EXPECT_EQ(FindNodeByPath(path, tree), node) << path.toStdString();
    }
}

TEST(TreeUtilities, FindNodeByPathFindsEveryNodeByItsOwnPath) {
    TNodeTree tree;
    BuildTree(tree, {"A", "\tB", "\t\tC", "\t\tD", "\tE", "F", "\tG", "\t\tH"});
    // Holds because no two siblings here share a name; with twins, a path would lead to the first
    // of them.
    for (int i = 0; i < tree.Count(); ++i)
        EXPECT_EQ(FindNodeByPath(NodePath(tree.NodeAt(i)), tree), tree.NodeAt(i)) << i;
    TNodeTree empty;
    EXPECT_EQ(FindNodeByPath("A", empty), nullptr);
}

TEST(TreeUtilities, WalkingRootsSiblingsAndDescendants) {
    TNodeTree tree;
    BuildTree(tree, {"R1", "\tC1", "\t\tG1", "\tC2", "R2"});
    TNode* r1 = tree.NodeAt(0);
    TNode* c1 = tree.NodeAt(1);
    TNode* g1 = tree.NodeAt(2);
    TNode* c2 = tree.NodeAt(3);
    TNode* r2 = tree.NodeAt(4);

    // The index counts nodes in pre-order. The tree has five, so 5 is just past the end and, like
    // -1, gives null.
    EXPECT_EQ(NodeAt(tree, 3), c2);
    EXPECT_EQ(NodeAt(tree, 5), nullptr);
    EXPECT_EQ(NodeAt(tree, -1), nullptr);
    // RootAtIndex also takes a pre-order index, not a row among the roots: R2 is the second root
    // but answers to 4, and index 1 gives null because C1 is not a root.
    EXPECT_EQ(RootAtIndex(tree, 0), r1);
    EXPECT_EQ(RootAtIndex(tree, 4), r2);
    EXPECT_EQ(RootAtIndex(tree, 1), nullptr);
    EXPECT_EQ(RootAtIndex(tree, 5), nullptr);
    EXPECT_EQ(RootAtIndex(tree, -1), nullptr);

    EXPECT_EQ(RootOf(g1), r1);
    EXPECT_EQ(RootOf(r2), r2);
    EXPECT_EQ(RootOf(nullptr), nullptr);
    EXPECT_EQ(LastRoot(tree), r2);
    EXPECT_EQ(LastRoot(TNodeTree()), nullptr);

    EXPECT_EQ(FirstSibling(tree, c2), c1);
    EXPECT_EQ(FirstSibling(tree, r2), r1);
    // An only child is its own first sibling.
    EXPECT_EQ(FirstSibling(tree, g1), g1);
    EXPECT_EQ(FirstSibling(tree, nullptr), nullptr);
    EXPECT_EQ(NextSibling(c1), c2);
    EXPECT_EQ(NextSibling(c2), nullptr);
    EXPECT_EQ(NextSibling(r1), r2);
    EXPECT_EQ(NextSibling(r2), nullptr);

    // Two roots count as having the same parent although neither has one, but a null node is not
    // taken for a parentless one.
    EXPECT_TRUE(SameParent(c1, c2));
    EXPECT_TRUE(SameParent(r1, r2));
    EXPECT_FALSE(SameParent(c1, g1));
    EXPECT_FALSE(SameParent(r1, c1));
    EXPECT_FALSE(SameParent(r1, nullptr));

    // The node itself is not counted: R1 has C1, G1 and C2, which makes 3.
    EXPECT_EQ(CountDescendants(r1), 3);
    EXPECT_EQ(CountDescendants(c1), 1);
    EXPECT_EQ(CountDescendants(r2), 0);
}

// The initializer_list does not own its names; its backing array lives as long as the cases array
// whose braces it is written in. Each case needs at least one sibling, since the test passes the
// first one to FreeName.
struct FreeNameCase {
    std::initializer_list<const char*> siblings;
    const char* expected;
};

TEST(TreeUtilities, FreeNameTakesTheFirstSuffixNoSiblingCarries) {
    // The plain base is tried first, then 1, 2 and so on, ignoring case, and the first gap wins.
    // With "New Node" and "New Node2" taken the answer is "New Node1". "New Nodes" and "New Node
    // 1" block nothing, because only a whole name equal to a candidate counts.
    const FreeNameCase cases[] = {
        {{"New Node", "New Node2"}, "New Node1"},
        {{"new node", "New Node1"}, "New Node2"},
        {{"Other"}, "New Node"},
        {{"New Nodes", "New Node 1"}, "New Node"},
        {{"NEW NODE1", "New Node", "new node3", "New Node2"}, "New Node4"},
        {{"New Node", "New Node1", "New Node2", "New Node3", "New Node4", "New Node5", "New Node6",
          "New Node7", "New Node8", "New Node9", "New Node10", "New Node12"},
         "New Node11"},
    };
    for (const FreeNameCase& c : cases) {
        TNodeTree tree;
        BuildTree(tree, c.siblings);
        // Any one sibling stands for its whole row, so handing over the first is enough.
        EXPECT_EQ(FreeName(tree.FirstRoot(), "New Node"), c.expected) << c.expected;
        // The same siblings one level down.
        TNodeTree nested;
        TNode* parent = nested.Insert(nullptr, -1, "parent");
        for (const char* name : c.siblings) nested.Insert(parent, -1, name);
        EXPECT_EQ(FreeName(parent->Child(0), "New Node"), c.expected) << c.expected;
    }
    // Without a sibling there is nothing to clash with, and the base comes back unchanged.
    EXPECT_EQ(FreeName(nullptr, "New Node"), "New Node");
}

// A long list passes over the names that cannot clash from a table of how they start,
// which must follow renames, insertions and removals.
TEST(TreeUtilities, FreeNameInALongListFollowsItsChanges) {
    TNodeTree tree;
    for (int i = 0; i < 40; ++i) tree.Insert(nullptr, -1, QStringLiteral("Other %1").arg(i));
    // FirstRoot is asked for again on each call, so the lambda keeps working when the row of roots
    // changes.
    const auto freeName = [&](const QString& base) { return FreeName(tree.FirstRoot(), base); };
    EXPECT_EQ(freeName("New Node"), "New Node");
    TNode* renamed = tree.Root(7);
    tree.SetText(renamed, "new node");
    EXPECT_EQ(freeName("New Node"), "New Node1");
    // Going in at row 3 pushes the node in renamed from row 7 to row 8. It is held by pointer, so
    // the later Remove still hits the right one.
    TNode* inserted = tree.Insert(nullptr, 3, "NEW NODE1");
    EXPECT_EQ(freeName("New Node"), "New Node2");
    tree.SetText(inserted, "Zed");
    // "new node" still blocks the plain base, but the name with 1 is free again now that its
    // holder is called Zed.
    EXPECT_EQ(freeName("New Node"), "New Node1");
    tree.Remove(renamed);
    EXPECT_EQ(freeName("New Node"), "New Node");
    // Names whose first letter is not ASCII are always read.
    tree.SetText(tree.Root(0), "Ärger");
    EXPECT_EQ(freeName("ärger"), "ärger1");
    // The suffix is simply appended and digits at the end of the base are not counted up: "Other
    // 5" is taken, so "Other 5" plus "1" is tried, and no root is called "Other 51".
    EXPECT_EQ(freeName("Other 5"), "Other 51");
}

TEST(TreeUtilities, FreeNameCanLeaveTheNodeBeingNamedOut) {
    TNodeTree tree;
    BuildTree(tree, {"Parent", "\tNotes", "\tOther"});
    TNode* notes = tree.NodeAt(1);
    // The third argument leaves one node out of the comparison. "Notes" would otherwise clash with
    // its own new spelling "notes" and be pushed to "notes1", as the next line shows.
    EXPECT_EQ(FreeName(notes, "notes", notes), "notes");
    EXPECT_EQ(FreeName(notes, "notes"), "notes1");
}

// ---- Copying -------------------------------------------------------------------------

TEST(TreeUtilities, CopySubtreeCopiesStructureAttributesAndOwnLists) {
    TNodeTree source;
    BuildTree(source,
              {"A|Local OR LAN|/home/a.txt", "\tB", "\t\tC|Hyperlink|{Hyperlink} X", "\tD", "X"});
    TNode* a = source.Root(0);
    a->SetStateIndex(kPartlyChecked);
    AddLink(a, LinkKind::Mail, "someone@example.org", "second");
    source.SetLinkedNode(a, 1, source.Root(1));  // not a node link: not kept
    source.SetLinkedNode(source.NodeAt(2), 0, source.Root(1));

    TNodeTree target;
    BuildTree(target, {"T", "\tExisting"});
    CountingObserver observer;
    target.AddObserver(&observer);
    // The third argument asks for copied link lists rather than shared ones, and First puts the
    // copy ahead of Existing.
    TNode* copy = CopySubtree(a, target.Root(0), true, CopyPosition::First, target);

    EXPECT_EQ(Describe(target), "T\n\tA\n\t\tB\n\t\t\tC\n\t\tD\n\tExisting");
    EXPECT_EQ(observer.inserts, 1);  // the whole copy arrives at once
    EXPECT_EQ(target.Root(0)->Child(0), copy);
    EXPECT_EQ(copy->StateIndex(), kPartlyChecked);
    ASSERT_EQ(copy->LinkCount(), 2);
    // Different addresses prove that the copy has a list of its own, which the path change further
    // down relies on.
    EXPECT_NE(copy->Links(), a->Links());
    const LinkRecord& second = *copy->Links()->At(1);
    EXPECT_EQ(second.FileDepositary, LinkKind::Mail);
    EXPECT_EQ(second.FPlaceName, "someone@example.org");
    EXPECT_EQ(second.FileDescription, "second");
    EXPECT_EQ(second.LinkedNode.Get(), nullptr);
    // A link to a node keeps naming the node in the source tree; it is not redirected to anything
    // in the target, even though X was not copied.
    EXPECT_EQ(copy->Child(0)->Child(0)->FirstLink()->LinkedNode.Get(), source.Root(1));

    target.SetLinkPath(copy, 0, "/elsewhere");
    EXPECT_EQ(a->FirstLink()->FPlaceName, "/home/a.txt");
    EXPECT_EQ(Describe(source), "A\n\tB\n\t\tC\n\tD\nX");
}

TEST(TreeUtilities, CopySubtreeOfAnEmptyListGivesTheCopyItsOwn) {
    TNodeTree tree;
    BuildTree(tree, {"A"});
    TNode* a = tree.Root(0);
    // Gives A a list that exists but is empty, which is not the same as having none. The category
    // node below covers the other case.
    tree.SetLinks(a, LinkList());
    TNode* copy = CopySubtree(a, nullptr, true, CopyPosition::Last, tree);
    EXPECT_EQ(Describe(tree), "A\nA");
    // Adding to the copy must not show up in A, which it would if both still held the same empty
    // list.
    AddLink(copy, LinkKind::LocalOrLan, "/home/a.txt");
    EXPECT_EQ(a->LinkCount(), 0);

    TNode* category = tree.Insert(nullptr, -1, "category");
    TNode* categoryCopy = CopySubtree(category, nullptr, true, CopyPosition::First, tree);
    // A copy made with its own lists has one even where the source had none.
    ASSERT_NE(categoryCopy->Links(), nullptr);
    EXPECT_TRUE(categoryCopy->Links()->IsEmpty());
    // Without a parent the copy joins the roots, and First makes it row 0.
    EXPECT_EQ(tree.Root(0), categoryCopy);
    EXPECT_EQ(CopySubtree(nullptr, nullptr, true, CopyPosition::First, tree), nullptr);
}

TEST(TreeUtilities, CopySubtreeWithoutCopyingTakesTheVeryListsAlong) {
    TNodeTree tree;
    BuildTree(tree, {"A|Local OR LAN|/home/a.txt", "\tB|Local OR LAN|/home/b.txt"});
    TNodeTree journal;
    TNode* a = tree.Root(0);
    // Only the addresses are kept, to compare identity later. They stay valid past the removal of
    // A because the copy made with false holds the very same lists.
    const LinkList* aList = a->Links();
    const LinkList* bList = a->Child(0)->Links();
    TNode* copy = CopySubtree(a, nullptr, false, CopyPosition::Last, journal);
    tree.Remove(a);
    EXPECT_EQ(copy->Links(), aList);
    EXPECT_EQ(copy->Child(0)->Links(), bList);
    // The only holder now: changed in place.
    journal.SetLinkPath(copy->Child(0), 0, "/home/b2.txt");
    // Same address after the write: the list was not cloned, since no other node held it any more.
    EXPECT_EQ(copy->Child(0)->Links(), bList);
    EXPECT_EQ(copy->Child(0)->FirstLink()->FPlaceName, "/home/b2.txt");
}

// A copy for the clipboard or the undo journal never changes with its source, nor the
// source with it, whether it copied the lists or shares them, packed or not.
TEST(TreeUtilities, ACopiedSubtreeAndItsSourceChangeApart) {
    // Runs all four combinations of packed or unpacked links with shared or copied lists; the
    // trace below names the failing one.
    for (const bool packed : {false, true})
        for (const bool copyLinks : {false, true}) {
            SCOPED_TRACE(testing::Message() << "packed " << packed << " copy " << copyLinks);
            TNodeTree tree;
            BuildTree(tree, {"A", "\tB|Local OR LAN|/home/b.txt"});
            TNode* a = tree.Root(0);
            test::GiveLinks(
                a, {{LinkKind::LocalOrLan, "/home/a.txt"}, {LinkKind::Mail, "a@example.org"}},
                packed);
            // One text serves both ways: the fresh copy must equal it, and the source must still
            // equal it after the copy has been changed.
            const QString original = test::DescribeTreeWithLinks(tree);
            TNodeTree clipboard;
            TNode* copy = CopySubtree(a, nullptr, copyLinks, CopyPosition::Last, clipboard);
            ASSERT_EQ(test::DescribeTreeWithLinks(clipboard), original);

            // Three kinds of change, a new path, a removal and an insertion, each have to detach
            // the copy's list from a shared one before writing.
            clipboard.SetLinkPath(copy, 0, "/copy/a.txt");
            clipboard.RemoveLink(copy, 1);
            clipboard.InsertLink(copy->Child(0), 0, {LinkKind::Ftp, "ftp://copy"});
            EXPECT_EQ(test::DescribeTreeWithLinks(tree), original);

            // Now the other direction, with one link replaced and a whole list dropped in the
            // source.
            tree.ReplaceLink(a, 1, {LinkKind::Mail, "b@example.org"});
            tree.DropLinks(a->Child(0));
            // A has its new path and lost its mail link, and B has the FTP link in front. B keeps
            // b.txt although the source dropped its list.
            EXPECT_EQ(test::DescribeTreeWithLinks(clipboard),
                      "A [Local OR LAN:/copy/a.txt]\n"
                      "\tB [FTP:ftp://copy] [Local OR LAN:/home/b.txt]");
        }
}

TEST(TreeUtilities, CopySubtreeIntoItsOwnSubtreeCopiesItOnce) {
    TNodeTree tree;
    BuildTree(tree, {"A", "\tB", "\t\tC"});
    // The copy is hung under C, which is itself part of what is copied. The source has to be read
    // to the end before the copy becomes visible in it, or the walk would meet its own result and
    // go on without end. Three nodes become six.
    CopySubtree(tree.Root(0), tree.NodeAt(2), false, CopyPosition::Last, tree);
    EXPECT_EQ(Describe(tree), "A\n\tB\n\t\tC\n\t\t\tA\n\t\t\t\tB\n\t\t\t\t\tC");
}

// A random forest whose nodes carry marks and lists of every form: none, empty, packed
// as loaded, or a list of records; some records link to other nodes. Deep chains make
// the tree stop keeping subtree sizes, as a chain built node by node does.
void BuildRandomForest(TNodeTree& tree, std::mt19937& random, int count, bool deepChain) {
    const QString kinds[] = {LinkKind::LocalOrLan, LinkKind::Mail, LinkKind::Hyperlink};
    for (int i = 0; i < count; ++i) {
        // The test for an empty tree comes first because it guards the modulo by Count() against
        // zero. After that about one node in six becomes a root and the others go under a random
        // earlier node.
        TNode* parent = tree.IsEmpty() || random() % 6 == 0
                            ? nullptr
                            : tree.NodeAt(int(random() % unsigned(tree.Count())));
        // The last node in pre-order is the bottom of the chain, so each new node goes one level
        // deeper. The random parent was drawn anyway and is just overridden.
        if (deepChain && i > 0) parent = tree.NodeAt(tree.Count() - 1);
        TNode* node = tree.Insert(parent, -1, QStringLiteral("node %1 Ä").arg(i));
        // Gives states from -1 to 2.
        node->SetStateIndex(int(random() % 4) - 1);
        // 0 leaves the node without a list, 1 gives it an empty one, 2 a packed one and 3 a list
        // of records.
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
        // Node i is already inserted, so the tree has i + 1 nodes and position i / 2 exists. It is
        // a pre-order position, so the node there need not be the one whose number the link text
        // carries.
        if (kind == LinkKind::Hyperlink) tree.SetLinkedNode(node, 1, tree.NodeAt(i / 2));
    }
}

// The copy as made one node at a time, each with a copy of its list.
void CopyNodeByNode(const TNode* source, TNode* parent, int row, TNodeTree& target) {
    // The row matters only for the top node. The recursion passes -1, which appends, and so keeps
    // the children in their source order.
    TNode* copy = target.Insert(parent, row, source->Utf8Text());
    copy->SetStateIndex(source->StateIndex());
    CopyLinkList(source, copy);
    for (int child = 0; child < source->ChildCount(); ++child)
        CopyNodeByNode(source->Child(child), copy, -1, target);
}

// A subtree copied in one go is the copy made node by node: names, marks, links and the
// nodes they name, and positions and sizes the target tree answers right.
TEST(TreeUtilities, CopySubtreeGivesTheCopyMadeNodeByNode) {
    // The fixed seed makes each run build the same forests, so a failing round can be repeated.
    std::mt19937 random(11);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        TNodeTree source;
        const bool deepChain = round == 0;
        BuildRandomForest(source, random, deepChain ? 1100 : 300, deepChain);
        // Picks from the first quarter of the nodes in pre-order. In the chain of 1100 that is a
        // position from 0 to 274, which leaves a subtree of at least 826 nodes to copy.
        const TNode* top = source.NodeAt(int(random() % unsigned(source.Count() / 4)));
        TNodeTree inOneGo;
        TNodeTree nodeByNode;
        for (TNodeTree* target : {&inOneGo, &nodeByNode}) BuildTree(*target, {"T", "\tExisting"});
        CopySubtree(top, inOneGo.Root(0), true, CopyPosition::First, inOneGo);
        // Row 0 matches CopyPosition::First above, so both copies stand before Existing.
        CopyNodeByNode(top, nodeByNode.Root(0), 0, nodeByNode);

        ASSERT_EQ(test::DescribeTreeWithLinks(inOneGo), test::DescribeTreeWithLinks(nodeByNode));
        ASSERT_EQ(inOneGo.Count(), nodeByNode.Count());
        for (int i = 0; i < inOneGo.Count(); ++i) {
            const TNode* made = inOneGo.NodeAt(i);
            const TNode* expected = nodeByNode.NodeAt(i);
            // Asks the tree for the position of a node it has just handed out by position. This
            // fails if a subtree attached in one go left the stored sizes or positions behind.
            ASSERT_EQ(inOneGo.AbsoluteIndex(made), i);
            // SubtreeSize includes the node itself and CountDescendants does not, hence the 1.
            ASSERT_EQ(inOneGo.SubtreeSize(made), CountDescendants(made) + 1);
            ASSERT_EQ(made->Tree(), &inOneGo);
            ASSERT_EQ(made->StateIndex(), expected->StateIndex());
            // Compared separately because the loop over the links cannot tell an empty list from a
            // missing one.
            ASSERT_EQ(made->HasLinkList(), expected->HasLinkList());
            for (int link = 0; link < made->LinkCount(); ++link) {
                // The reference is null for a link that carries none, which counts here the same
                // as a reference that leads to no node.
                const NodeRef* linked = made->LinkAt(link).linked;
                const NodeRef* expectedLinked = expected->LinkAt(link).linked;
                ASSERT_EQ(linked ? linked->Get() : nullptr,
                          expectedLinked ? expectedLinked->Get() : nullptr);
            }
        }
    }
}

TEST(TreeUtilities, CopyLinkListGivesANewListEvenFromNone) {
    TNodeTree tree;
    BuildTree(tree, {"from", "to|Local OR LAN|/old"});
    TNode* from = tree.Root(0);
    TNode* to = tree.Root(1);
    // The source has no list, yet the old link of the target node must go: it ends with a new
    // empty list, while the source stays without one.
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
    // The linked node is taken over as it is. Since the link led to this very node, the copied
    // link now points at its own holder.
    EXPECT_EQ(to->FirstLink()->LinkedNode.Get(), to);
}

// Both mark strings hold one digit per source node in pre-order, and the name is printed when the
// case fails.
struct MarkedCase {
    const char* name;
    std::initializer_list<const char*> source;
    std::string marks;
    std::string expected;
    std::string marksAfter;  // the source's marks afterwards
};

TEST(TreeUtilities, CopyMarkedCopiesTheTakenPartOfEachRoot) {
    // Checked and partly checked nodes are taken. A taken child also pulls in its direct parent,
    // which is then marked 1 in the source, but nothing above that parent. With R, A, B, C, D
    // marked 12212, C pulls in B; A stays out, so B hangs directly under R and the source ends as
    // 12112.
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
        // CopyMarked handles one root at a time, and without a target each result is appended to
        // the roots of the preview.
        for (int row = 0; row < source.RootCount(); ++row)
            CopyMarked(source.Root(row), nullptr, preview);
        EXPECT_EQ(Describe(preview), c.expected) << c.name;
        // The source is checked too, because pulling in a parent writes to its marks.
        EXPECT_EQ(Marks(source), c.marksAfter) << c.name;
    }
}

TEST(TreeUtilities, CopyMarkedSharesListsAndPlacesTheRootFirstUnderATarget) {
    TNodeTree source;
    BuildTree(source, {"R|Local OR LAN|/home/r.txt", "\tA|Local OR LAN|/home/a.txt"});
    SetMarks(source, "11");
    TNodeTree target;
    BuildTree(target, {"T", "\tOld"});
    TNode* copy = CopyMarked(source.Root(0), target.Root(0), target);
    EXPECT_EQ(Describe(target), "T\n\tR\n\t\tA\n\tOld");
    EXPECT_EQ(copy, target.NodeAt(1));
    // Equal addresses: this copy shares the lists instead of duplicating them.
    EXPECT_EQ(copy->Links(), source.Root(0)->Links());
    EXPECT_EQ(copy->Child(0)->Links(), source.NodeAt(1)->Links());
    EXPECT_EQ(copy->StateIndex(), kChecked);

    SetMarks(source, "21");  // the root is copied because its child is taken
    EXPECT_NE(CopyMarked(source.Root(0), nullptr, target), nullptr);
    SetMarks(source, "22");
    // With nothing taken there is no copy to return, so the result is null, as it is for a null
    // source.
    EXPECT_EQ(CopyMarked(source.Root(0), nullptr, target), nullptr);
    EXPECT_EQ(CopyMarked(nullptr, nullptr, target), nullptr);
}

TEST(TreeUtilities, CopyTreeWithMarksReplacesTheTargetSharingLists) {
    test::ScriptedPerson person;
    TNodeTree source;
    BuildTree(source,
              {"R|Local OR LAN|/home/r.txt", "\tA", "\t\tB|Local OR LAN|/home/b.txt", "\tC", "S"});
    TNodeTree target;
    BuildTree(target, {"stale", "\tstale child"});
    CountingObserver observer;
    target.AddObserver(&observer);
    TQvProgressBar progress;
    person.ClearTexts();

    // The mark passed in goes to each copied node, whatever the source has, and the earlier
    // content of the target is dropped.
    CopyTreeWithMarks(source, target, kUnchecked, progress);

    EXPECT_EQ(Describe(target), "R\n\tA\n\t\tB\n\tC\nS");
    EXPECT_EQ(Marks(target), "22222");
    for (int i = 0; i < source.Count(); ++i)
        EXPECT_EQ(target.NodeAt(i)->Links(), source.NodeAt(i)->Links());
    // Shared for reading only: a change in the source leaves the copy as it was.
    source.SetLinkPath(source.Root(0), 0, "/home/changed.txt");
    EXPECT_EQ(target.Root(0)->FirstLink()->FPlaceName, "/home/r.txt");
    // The observer hears one reset for the whole replacement and no insertion for single nodes.
    EXPECT_EQ(observer.resets, 1);
    EXPECT_EQ(observer.inserts, 0);
    EXPECT_EQ(person.BusyDepth(), 0);
    // Five nodes give 0, 20, 40, 60 and 80 when i * 100 / 5 is shown for each, followed by a 0
    // that puts the bar back.
    const std::vector<int>& shown = person.Progress();
    // Fatal on purpose: the lines below step back from the end and would read outside a shorter
    // list.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.back(), 0);
    // The closing 0 is left out, since it would break the rising order.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end() - 1));
    EXPECT_EQ(shown[shown.size() - 2], 80);  // the last node: 4 * 100 / 5
}

// ---- Releasing -----------------------------------------------------------------------

TEST(TreeUtilities, ReleasingLinksNeverEmptiesAListHeldElsewhere) {
    TNodeTree tree;
    BuildTree(tree, {"A|Local OR LAN|/home/a.txt", "\tB|Local OR LAN|/home/b.txt",
                     "\t\tC|Local OR LAN|/home/c.txt"});
    TNodeTree wizard;
    TQvProgressBar progress;
    // This copy shares its lists with the tree, which makes it the other holder the releases below
    // must not affect.
    CopyTreeWithMarks(tree, wizard, kChecked, progress);

    ReleaseSubtreeLinks(tree.Root(0));
    // The subtree call passes over the node it is given: B and C lose their lists and A keeps its
    // own until ReleaseLinks is called for it.
    EXPECT_EQ(tree.NodeAt(0)->LinkCount(), 1);
    EXPECT_EQ(tree.NodeAt(1)->Links(), nullptr);
    EXPECT_EQ(tree.NodeAt(2)->Links(), nullptr);
    ReleaseLinks(tree.Root(0));
    EXPECT_EQ(tree.Root(0)->Links(), nullptr);
    for (int i = 0; i < wizard.Count(); ++i) ASSERT_EQ(wizard.NodeAt(i)->LinkCount(), 1) << i;
    EXPECT_EQ(wizard.NodeAt(2)->FirstLink()->FPlaceName, "/home/c.txt");
}

TEST(TreeUtilities, DeleteChildrenKeepsTheNodeAndItsList) {
    TNodeTree tree;
    BuildTree(tree,
              {"A|Local OR LAN|/home/a.txt", "\tB|Local OR LAN|/home/b.txt", "\t\tC", "\tD", "E"});
    TNodeTree journal;
    // Made with false, so the journal shares the list of B and must still have it after B is
    // deleted.
    CopySubtree(tree.NodeAt(1), nullptr, false, CopyPosition::Last, journal);
    TreeSelection selection(tree);
    // C lies two levels below A, so the selection also checks that deeper nodes leave the tree
    // together with their parent.
    selection.Select(tree.NodeAt(2));
    DeleteChildren(tree.Root(0));
    EXPECT_EQ(Describe(tree), "A\nE");
    EXPECT_EQ(tree.Count(), 2);
    EXPECT_EQ(selection.Selected(), nullptr);
    EXPECT_EQ(tree.Root(0)->FirstLink()->FPlaceName, "/home/a.txt");
    EXPECT_EQ(journal.Root(0)->FirstLink()->FPlaceName, "/home/b.txt");
}

// ---- Check marks ---------------------------------------------------------------------

TEST(TreeUtilities, MarkAllAndDescendants) {
    TNodeTree tree;
    BuildTree(tree, {"R", "\tA", "\t\tB", "\tC", "S"});
    MarkAll(tree, kChecked);
    EXPECT_EQ(Marks(tree), "11111");
    // Neither R itself nor the other root S is touched: 11111 becomes 13331.
    MarkDescendants(tree.Root(0), kPartlyChecked);
    EXPECT_EQ(Marks(tree), "13331");
}

struct AncestorCase {
    std::string before;
    std::string after;
};

TEST(TreeUtilities, UpdateAncestorMarksFollowsTheChildren) {
    // R with children A (child X) and B; updating from X recomputes A, then R.
    const AncestorCase cases[] = {
        {"0011", "1111"},  // all checked
        {"0022", "2222"},  // all unchecked
        {"0012", "3112"},  // some unchecked
        {"0021", "3221"},  // A follows X, R sees A unchecked beside a checked B
        {"0031", "3331"},  // a partly checked child makes the parent partly checked
        {"2201", "1101"},  // a child without a check box counts as not unchecked
    };
    for (const AncestorCase& c : cases) {
        TNodeTree tree;
        BuildTree(tree, {"R", "\tA", "\t\tX", "\tB"});
        SetMarks(tree, c.before);
        // Works upward from X, so A must be settled before R, which reads it.
        UpdateAncestorMarks(tree.NodeAt(2));
        EXPECT_EQ(Marks(tree), c.after) << c.before;
    }
}

TEST(TreeUtilities, ToggleMarkSetsTheSubtreeAndRecomputesAncestors) {
    TNodeTree tree;
    BuildTree(tree, {"R", "\tA", "\t\tX", "\t\tY", "\tB"});
    // R and A are partly checked, X unchecked, Y checked and B unchecked. Toggling A sets it, X
    // and Y to 1, and R stays 3 because B is still 2.
    SetMarks(tree, "33212");
    ToggleMark(tree.NodeAt(1));  // partly checked becomes checked
    EXPECT_EQ(Marks(tree), "31112");
    ToggleMark(tree.NodeAt(4));  // unchecked becomes checked: every child checked
    EXPECT_EQ(Marks(tree), "11111");
    ToggleMark(tree.NodeAt(0));  // a root has no ancestors to follow
    EXPECT_EQ(Marks(tree), "22222");
    SetMarks(tree, "00000");
    ToggleMark(tree.NodeAt(1));
    // A has no check box, so toggling leaves it and its children at 0. Its ancestors are still
    // recomputed, and R becomes 1 because a child at 0 does not count as unchecked.
    EXPECT_EQ(Marks(tree), "10000");
}

// ---- Texts ---------------------------------------------------------------------------

TEST(TreeUtilities, RemoveAllSearchesAgainAfterEachRemoval) {
    // Removal can bring a new match together: "aabb" loses its inner "ab", the rest is "ab" again
    // and goes too. Three backslashes less a pair leave one. Case matters, so "AaA" keeps its
    // capitals, and an empty piece changes nothing.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"abcabc", "b", "acac"},
        {"aabb", "ab", ""},
        {"xaabbx", "ab", "xx"},
        {"AaA", "a", "AA"},
        {"text", "", "text"},
        {"", "a", ""},
        {"C:\\\\\\dir", "\\\\", "C:\\dir"},
    };
    for (const auto& [text, piece, expected] : cases)
        EXPECT_EQ(RemoveAll(QString::fromUtf8(text), QString::fromUtf8(piece)),
                  QString::fromUtf8(expected))
            << text << " - " << piece;
}

TEST(TreeUtilities, SplitTextAppendsThePieces) {
    // A separator ends a piece, so one at the very end adds no empty piece: "a\\" gives just "a",
    // and a second separator after it gives one empty piece. An empty text gives no pieces, and an
    // empty separator leaves the text whole.
    const std::tuple<const char*, const char*, QStringList> cases[] = {
        {"a\\b", "\\", {"a", "b"}},
        {"a\\\\b", "\\", {"a", "", "b"}},
        {"\\a", "\\", {"", "a"}},
        {"a\\", "\\", {"a"}},
        {"a\\\\", "\\", {"a", ""}},
        {"\\", "\\", {""}},
        {"abc", "\\", {"abc"}},
        {"", "\\", {}},
        {"one::two", "::", {"one", "two"}},
        {"abc", "", {"abc"}},
    };
    for (const auto& [text, separator, expected] : cases) {
        // Starts with an entry so that a call which cleared the list instead of appending to it
        // would fail.
        QStringList list{"kept"};
        SplitText(QString::fromUtf8(text), QString::fromUtf8(separator), list);
        EXPECT_EQ(list, QStringList{"kept"} + expected) << text;
    }
}

struct ReplaceCase {
    const char* text;
    const char* find;
    const char* replacement;
    int mode;
    const char* expected;
};

TEST(TreeUtilities, ReplaceByModeIgnoringCase) {
    // Mode 0 puts the replacement in place of the whole text even when find is empty, 1 replaces
    // only at the start, 2 only the first match, as in "/Old/x/OLD/y" where the later OLD stays,
    // and 3 only the last character, for a find of exactly one character. An empty find in modes 1
    // to 3, or mode 4, returns the text unchanged.
    const ReplaceCase cases[] = {
        {"anything", "x", "whole", 0, "whole"},
        {"anything", "", "whole", 0, "whole"},
        {"Alpha\\file.txt", "alpha", "Beta", 1, "Beta\\file.txt"},
        {"x\\Alpha\\file.txt", "alpha", "Beta", 1, "x\\Alpha\\file.txt"},
        {"c:\\old\\a.txt", "C:\\Old", "D:\\New", 2, "D:\\New\\a.txt"},
        {"/Old/x/OLD/y", "old", "new", 2, "/new/x/OLD/y"},
        {"/a/b", "zzz", "new", 2, "/a/b"},
        {"C:\\Songs\\", "\\", "", 3, "C:\\Songs"},
        {"/home/songs/", "/", "\\", 3, "/home/songs\\"},
        {"abC", "c", "D", 3, "abD"},
        {"C:\\Songs", "\\", "", 3, "C:\\Songs"},
        {"C:\\Songs\\\\", "\\\\", "", 3, "C:\\Songs\\\\"},  // a find of two characters
        {"", "\\", "", 3, ""},
        {"text", "", "new", 1, "text"},
        {"text", "", "new", 2, "text"},
        {"text", "", "new", 3, "text"},
        {"text", "t", "new", 4, "text"},
    };
    for (const ReplaceCase& c : cases)
        EXPECT_EQ(ReplaceByMode(QString::fromUtf8(c.text), QString::fromUtf8(c.find),
                                QString::fromUtf8(c.replacement), c.mode),
                  QString::fromUtf8(c.expected))
            << c.text << " mode " << c.mode;
}

}  // namespace
}  // namespace tavlo
