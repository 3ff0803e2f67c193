/*
 * Checks where a node lands among its siblings after its text or its first link changes, and which
 * events the observers get. The table cases each build a fresh tree, attach a recorder, make one
 * edit and compare the root order and the events with the expected ones. A full sort then serves
 * as the reference: the single move has to give the same order.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>

#include "model/LinkRecord.h"
#include "model/NodeTree.h"
#include "support/RecordingObserver.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::AddLink;
using test::BuildTree;
using test::DescribeTree;
using test::RecordingObserver;

// Names are joined by one space and AddRoots splits at the same character, so a name in these
// tests must not contain a space.
QString Roots(const TNodeTree& tree) {
    QStringList names;
    for (int row = 0; row < tree.RootCount(); ++row) names << tree.Root(row)->Text();
    return names.join(u' ');
}

// Inserting at -1 appends, so the roots keep the given order even if it is unsorted.
void AddRoots(TNodeTree& tree, const QString& names) {
    for (const QString& name : names.split(u' ')) tree.Insert(nullptr, -1, name);
}

// The row is the node's place before the rename, and events is the recorder's whole log, joined by
// commas.
struct RenameCase {
    const char* what;
    const char* roots;  // in order
    int row;
    const char* name;
    const char* expected;
    const char* events;
};

// Among equal names the old place decides: zulu at row 3, renamed to Beta, comes from behind and
// stops after beta and BETA at row 2. In the opposite case alpha at row 0 comes from the front and
// stops ahead of them, with destination 2 but final row 1.
const RenameCase kRenames[] = {
    {"to the first place", "alpha delta kilo papa zulu", 2, "aaa", "aaa alpha delta papa zulu",
     "changed aaa, move 2 0, moved"},
    // Qt counts a move's destination before the node leaves its row.
    {"to a middle place", "alpha delta kilo papa zulu", 0, "mike", "delta kilo mike papa zulu",
     "changed mike, move 0 3, moved"},
    {"to the last place", "alpha delta kilo papa zulu", 1, "zz", "alpha kilo papa zulu zz",
     "changed zz, move 1 5, moved"},
    {"keeping its place", "alpha delta kilo papa zulu", 2, "lima", "alpha delta lima papa zulu",
     "changed lima"},
    {"in letter case only", "alpha delta kilo papa zulu", 4, "ZULU", "alpha delta kilo papa ZULU",
     "changed ZULU"},
    {"towards the front, behind equal names", "beta BETA gamma zulu", 3, "Beta",
     "beta BETA Beta gamma", "changed Beta, move 3 2, moved"},
    {"towards the back, ahead of equal names", "alpha apple beta BETA", 0, "Beta",
     "apple Beta beta BETA", "changed Beta, move 0 2, moved"},
    {"to a name equal to its neighbour's", "alpha beta gamma", 0, "BETA", "BETA beta gamma",
     "changed BETA"},
};

// A renamed node ends where a stable sort of its list puts it, with one move at most.
TEST(PlaceInOrder, RenameMovesTheNodeWhereASortWould) {
    for (const RenameCase& c : kRenames) {
        SCOPED_TRACE(c.what);
        TNodeTree tree;
        AddRoots(tree, c.roots);
        RecordingObserver recorder;
        // Attached after the roots are in, so that their insertion leaves no events in the log.
        tree.AddObserver(&recorder);
        TNode* renamed = tree.Root(c.row);
        tree.SetText(renamed, c.name);
        EXPECT_EQ(Roots(tree), c.expected);
        EXPECT_EQ(recorder.events.join(", "), c.events);
        for (int row = 0; row < tree.RootCount(); ++row) EXPECT_EQ(tree.Root(row)->Row(), row);

        // The reference list holds the new name at the old row, and sorting it from there shows
        // where equal names have to end up.
        QStringList names = QString(c.roots).split(u' ');
        names[c.row] = c.name;
        TNodeTree sorted;
        AddRoots(sorted, names.join(u' '));
        sorted.SortChildren(nullptr);
        EXPECT_EQ(Roots(tree), Roots(sorted));
    }
}

// "b" becomes "e" and passes "c" and "d" but not the root "z". In depth-first order a, c, d, e, b1
// its child then has index 4.
TEST(PlaceInOrder, RenamedChildMovesWithItsSubtreeAmongItsSiblingsOnly) {
    TNodeTree tree;
    BuildTree(tree, {"a", "\tb", "\t\tb1", "\tc", "\td", "z"});
    tree.SetText(tree.Root(0)->Child(0), "e");
    EXPECT_EQ(DescribeTree(tree), "a\n\tc\n\td\n\te\n\t\tb1\nz");
    EXPECT_EQ(tree.AbsoluteIndex(tree.Root(0)->Child(2)->Child(0)), 4);
}

// The siblings cover every group: node links, categories, addresses, files by extension.
void BuildGroups(TNodeTree& tree) {
    BuildTree(tree, {"jump|Hyperlink|{Hyperlink} cat", "cat", "dog", "site|Local OR LAN|www.a.org",
                     "a|Local OR LAN|/x/a.doc", "b|Local OR LAN|/x/b.txt", "bin|Recycle Station|"});
}

// The edit receives the node found by its name; moves tells whether one finished move is expected
// or none.
struct LinkCase {
    const char* what;
    const char* node;
    std::function<void(TNodeTree&, TNode*)> edit;
    const char* expected;
    bool moves;
};

void SetFirstPath(TNodeTree& tree, TNode* node, const char* path) {
    tree.SetLinkPath(node, 0, QString::fromUtf8(path));
}

// A first link of another kind, as an editor sets it before placing the node.
void SetFirstKind(TNodeTree& tree, TNode* node, const QString& kind) {
    if (node->LinkCount() == 0) {
        AddLink(node, kind, {});
    } else {
        // Works on a copy, so the path and the other fields are kept and the new kind reaches the
        // list through ReplaceLink.
        LinkRecord record = *node->FirstLink();
        record.FileDepositary = kind;
        tree.ReplaceLink(node, 0, record);
    }
    tree.PlaceInOrder(node);
}

// Within the files the extension counts before the name: b.aaa sorts before a.doc, while a path
// without an extension goes behind b.txt. A change to .DOC keeps the place, since extensions
// ignore case.
const LinkCase kLinkEdits[] = {
    {"a file of an extension that sorts first", "b",
     [](TNodeTree& t, TNode* n) { SetFirstPath(t, n, "/x/b.aaa"); }, "jump cat dog site b a bin",
     true},
    {"an address that becomes an empty path", "site",
     [](TNodeTree& t, TNode* n) { SetFirstPath(t, n, ""); }, "jump cat dog site a b bin", false},
    {"a file that becomes an address", "a",
     [](TNodeTree& t, TNode* n) { SetFirstPath(t, n, "https://z.org"); },
     "jump cat dog a site b bin", true},
    {"an extension in other letter case", "a",
     [](TNodeTree& t, TNode* n) { SetFirstPath(t, n, "/y/other.DOC"); },
     "jump cat dog site a b bin", false},
    {"a file without extension", "a", [](TNodeTree& t, TNode* n) { SetFirstPath(t, n, "/x/a"); },
     "jump cat dog site b a bin", true},
    {"a category that becomes a node link", "dog",
     [](TNodeTree& t, TNode* n) { SetFirstKind(t, n, LinkKind::Hyperlink); },
     "dog jump cat site a b bin", true},
    {"a node link that becomes the recycle bin", "jump",
     [](TNodeTree& t, TNode* n) { SetFirstKind(t, n, LinkKind::RecycleStation); },
     "cat dog site a b bin jump", true},
};

// A change of the first link that changes the node's group moves it there, by itself
// through SetLinkPath; the other calls leave it in place.
TEST(PlaceInOrder, FirstLinkChangesMoveTheNodeToItsGroup) {
    for (const LinkCase& c : kLinkEdits) {
        SCOPED_TRACE(c.what);
        TNodeTree tree;
        BuildGroups(tree);
        ASSERT_EQ(Roots(tree), "jump cat dog site a b bin");
        RecordingObserver recorder;
        tree.AddObserver(&recorder);
        TNode* node = nullptr;
        for (int row = 0; row < tree.RootCount(); ++row)
            if (tree.Root(row)->Text() == c.node) node = tree.Root(row);
        c.edit(tree, node);
        EXPECT_EQ(Roots(tree), c.expected);
        // Read before SortAll runs, so events of that sort cannot enter the count.
        EXPECT_EQ(recorder.events.count(QStringLiteral("moved")), c.moves ? 1 : 0);
        tree.SortAll();
        EXPECT_EQ(Roots(tree), c.expected) << "a whole sort agrees";
    }
}

// A save rewrites node-link paths while it walks the tree by position: such a change,
// and one of a further link, must never move a node, even in a list out of order.
TEST(PlaceInOrder, PathsThatKeepTheGroupNeverMoveTheNode) {
    // The list starts unsorted: a sort would put jump ahead of zeta, so an attempt to place that
    // node would show. The second edit touches record 1 of file and leaves record 0, which decides
    // the group, alone.
    TNodeTree tree;
    BuildTree(tree, {"zeta", "jump|Hyperlink|{Hyperlink} zeta", "file|Local OR LAN|/a.txt"});
    AddLink(tree.Root(2), LinkKind::LocalOrLan, "/b.doc");
    RecordingObserver recorder;
    tree.AddObserver(&recorder);
    tree.SetLinkPath(tree.Root(1), 0, "{Hyperlink} zeta\\renamed");
    tree.SetLinkPath(tree.Root(2), 1, "https://example.org");
    EXPECT_EQ(Roots(tree), "zeta jump file");
    EXPECT_EQ(recorder.events.join(", "), "changed jump, changed file");
}

}  // namespace
}  // namespace tavlo
