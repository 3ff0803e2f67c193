/*
 * Checks what dropped files and web addresses do to a package: on the tree they become new nodes,
 * on the links list they become further links of the selected node. The tests build a small tree,
 * hand the items to a drop handler, and look at the tree, the selection and the undo journal.
 * Where undo and redo are tried, the tree is described as text with its links before and after the
 * drop, so that a change anywhere in it shows.
 */
#include <gtest/gtest.h>

#include "editing/DropFile.h"
#include "model/UndoKinds.h"
#include "support/ScriptedPerson.h"
#include "support/TreeFixture.h"

#include "EditingScene.h"

namespace tavlo::test {
namespace {

// Plain files have no page title, so the second part of each item stays empty.
std::vector<DroppedItem> Files(std::initializer_list<const char*> paths) {
    std::vector<DroppedItem> items;
    for (const char* path : paths) items.push_back({QString::fromUtf8(path), {}});
    return items;
}

// Work with Memo, and Songs, beside the special roots.
struct DropScene : EditingScene {
    // Build sorts the nodes, which is why the expected trees list Songs before Work.
    explicit DropScene(PersonInterface& person) : EditingScene(person) {
        Build({"Work", "\tMemo", "Songs"});
    }
    // Path parts are parted by a backslash, as in "Work\\Memo".
    TNode* Node(const char* path) { return FindNodeByPath(QString::fromUtf8(path), Tree()); }
    QString Lines() { return DescribeTree(Tree()); }
    // Used for undo and redo, since a lost or changed link would not show in Lines.
    QString Links() { return DescribeTreeWithLinks(Tree()); }
};

TEST(DropFile, FilesOnANodeBecomeItsChildrenInOneUndoGroup) {
    SilentPerson person;
    DropScene scene{person};
    const QString before = scene.Links();
    const auto files = Files({"/d/report.pdf", "/d/notes.txt", "/d/plan.txt"});
    scene.treeDrop.HandleDrop(files, {DropArea::Label, scene.Node("Work")});
    // The new children follow Memo in the order of the drop and are not sorted: notes stands after
    // report.
    EXPECT_EQ(scene.Lines(),
              "Songs\nWork\n\tMemo\n\treport\n\tnotes\n\tplan\nBookmark\nRecycle Bin");
    // The name drops the extension, but the link keeps the full path.
    EXPECT_EQ(scene.Node("Work\\notes")->LinkAt(0).path.toString(), "/d/notes.txt");
    EXPECT_EQ(scene.Node("Work\\notes")->LinkAt(0).kind, LinkKind::LocalOrLan);
    EXPECT_TRUE(scene.package.IsModified());
    EXPECT_EQ(scene.Undo(), "&Undo(Drag and drop File To Tree View)");
    ASSERT_EQ(scene.journal.Count(), 1);
    const UndoEntry& group = scene.journal.At(0);
    // Three added nodes in one journal entry: a single undo takes back the whole drop.
    ASSERT_EQ(group.subEntries.size(), 3u);
    for (const UndoEntry& sub : group.subEntries) EXPECT_EQ(sub.name, UndoKind::AddNode);
    // The last new node is selected and open for its name.
    EXPECT_EQ(scene.host.editing.Get(), scene.Node("Work\\plan"));
    EXPECT_EQ(scene.package.Selected(), scene.Node("Work\\plan"));
    const QString afterFirst = scene.Links();

    // The same files again get numbered names.
    scene.treeDrop.HandleDrop(files, {DropArea::Label, scene.Node("Work")});
    // Each numbered node stands right after the one whose name it repeats, not at the end of the
    // list.
    EXPECT_EQ(scene.Lines(),
              "Songs\nWork\n\tMemo\n\treport\n\treport1\n\tnotes\n\tnotes1\n\tplan\n\tplan1\n"
              "Bookmark\nRecycle Bin");
    const QString afterSecond = scene.Links();
    // Each drop is one step, so the first undo gives the tree after the first drop and the second
    // the tree before both.
    scene.editor.Undo();
    EXPECT_EQ(scene.Links(), afterFirst);
    scene.editor.Undo();
    EXPECT_EQ(scene.Links(), before);
    scene.editor.Redo();
    scene.editor.Redo();
    EXPECT_EQ(scene.Links(), afterSecond);
}

TEST(DropFile, ThePointDecidesTheLevelOfTheNewNode) {
    SilentPerson person;
    struct Case {
        DropArea area;
        const char* node;
        const char* expected;
    };
    // In the indent the new node becomes a sibling of the node there: beside Memo it is a child of
    // Work, beside Songs a root. A new root is put in order, after Work and before the special
    // roots.
    const Case cases[] = {
        {DropArea::Label, "Work", "Songs\nWork\n\tMemo\n\tx\nBookmark\nRecycle Bin"},
        {DropArea::BelowNodes, nullptr, "Songs\nWork\n\tMemo\nx\nBookmark\nRecycle Bin"},
        {DropArea::Indent, "Work\\Memo", "Songs\nWork\n\tMemo\n\tx\nBookmark\nRecycle Bin"},
        {DropArea::Indent, "Songs", "Songs\nWork\n\tMemo\nx\nBookmark\nRecycle Bin"},
        // The expand button or the space right of the name count as the node itself.
        {DropArea::Elsewhere, "Work", "Songs\nWork\n\tMemo\n\tx\nBookmark\nRecycle Bin"},
        {DropArea::Elsewhere, nullptr, "Songs\nWork\n\tMemo\nx\nBookmark\nRecycle Bin"},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh tree, because a node x left from the case before could change
        // the next name or place.
        DropScene scene{person};
        scene.treeDrop.HandleDrop(Files({"/d/x.txt"}),
                                  {c.area, c.node ? scene.Node(c.node) : nullptr});
        EXPECT_EQ(scene.Lines(), c.expected) << int(c.area) << " " << (c.node ? c.node : "-");
    }
}

TEST(DropFile, NamesAreMadeUniqueIgnoringCaseAlsoWithinOneDrop) {
    SilentPerson person;
    DropScene scene{person};
    // Memo is taken, so memo becomes memo1. For MEMO, the number 1 is then taken too when case is
    // ignored, which gives MEMO2, and the last becomes memo3. The path "/" has no file name and
    // serves as the name itself.
    scene.treeDrop.HandleDrop(Files({"/a/memo.txt", "/b/MEMO.pdf", "/c/memo", "/"}),
                              {DropArea::Label, scene.Node("Work")});
    const struct {
        const char* node;
        const char* path;
    } expected[] = {
        {"Work\\Memo", ""},
        {"Work\\memo1", "/a/memo.txt"},
        {"Work\\MEMO2", "/b/MEMO.pdf"},
        {"Work\\memo3", "/c/memo"},
        {"Work\\/", "/"},
    };
    for (const auto& e : expected) {
        const TNode* node = scene.Node(e.node);
        ASSERT_TRUE(node) << e.node;
        // Memo was built without a link, so the first link is asked for only when there is one.
        EXPECT_EQ(node->LinkCount() ? node->LinkAt(0).path.toString() : QString(), e.path);
    }
    // Memo and the four dropped items, with nothing else added.
    EXPECT_EQ(scene.Node("Work")->ChildCount(), 5);
}

TEST(DropFile, AnAddressBecomesANodeNamedAfterItsPage) {
    SilentPerson person;
    DropScene scene{person};
    // The title that comes with the address gives the name; no node is needed at a point below the
    // nodes.
    scene.treeDrop.HandleDrop({{"https://example.org/", "Example Page"}}, {DropArea::BelowNodes});
    const TNode* node = scene.Node("Example Page");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->LinkAt(0).path.toString(), "https://example.org/");
}

TEST(DropFile, FilesOnTheLinksListBecomeFurtherLinksInOneSnapshot) {
    SilentPerson person;
    struct Case {
        const char* node;
        const char* expected;  // the node's line after the drop
    };
    // The first link is the node's own. Songs has none, so an empty one takes that place and the
    // files come after it; Doc keeps both its links and gets the files behind them.
    const Case cases[] = {
        // A category gets an empty own link first.
        {"Songs", "Songs [Local OR LAN:] [Local OR LAN:/m/a.mp3] [Local OR LAN:/m/b c.mp3]"},
        {"Doc",
         "Doc [Local OR LAN:/d/doc.txt] [Local OR LAN:/d/old.txt] [Local OR LAN:/m/a.mp3] "
         "[Local OR LAN:/m/b c.mp3]"},
    };
    for (const Case& c : cases) {
        EditingScene scene{person};
        scene.Build({"Doc|Local OR LAN|/d/doc.txt", "Songs"});
        // The index -1 puts the link last, behind the node's own. It goes straight into the tree,
        // so the journal later counts the drop alone.
        scene.Tree().InsertLink(FindNodeByPath("Doc", scene.Tree()), -1,
                                {LinkKind::LocalOrLan, "/d/old.txt", {}, {}});
        const QString before = DescribeTreeWithLinks(scene.Tree());
        scene.Select(c.node);
        scene.listDrop.HandleDrop(Files({"/m/a.mp3", "/m/b c.mp3"}), scene.Selected());
        // Looks only for the changed node's line; the undo and redo checks below compare the whole
        // tree.
        EXPECT_TRUE(DescribeTreeWithLinks(scene.Tree()).contains(c.expected))
            << DescribeTreeWithLinks(scene.Tree()).toStdString();
        EXPECT_EQ(scene.Undo(), "&Undo(Drag and drop File To List View)");
        EXPECT_EQ(scene.journal.Count(), 1);
        // Selecting in the scene does not pass through the host, so this one showing comes from
        // the drop, once for both files.
        EXPECT_EQ(scene.host.shown, 1);
        EXPECT_TRUE(scene.package.IsModified());
        const QString after = DescribeTreeWithLinks(scene.Tree());
        scene.editor.Undo();
        EXPECT_EQ(DescribeTreeWithLinks(scene.Tree()), before);
        scene.editor.Redo();
        EXPECT_EQ(DescribeTreeWithLinks(scene.Tree()), after);
    }
}

TEST(DropFile, ADropWithoutItemsOrOnTheListWithoutASelectionDoesNothing) {
    SilentPerson person;
    DropScene scene{person};
    const QString before = scene.Links();
    // The target is valid here and for the list below, so only the lack of items can stop these
    // two drops. The last drop has a file but no selected node.
    scene.treeDrop.HandleDrop({}, {DropArea::Label, scene.Node("Work")});
    scene.Select("Songs");
    scene.listDrop.HandleDrop({}, scene.Selected());
    scene.package.Select(nullptr);
    scene.listDrop.HandleDrop(Files({"/m/a.mp3"}), scene.Selected());
    EXPECT_EQ(scene.Links(), before);
    EXPECT_EQ(scene.journal.Count(), 0);
    EXPECT_FALSE(scene.package.IsModified());
}

}  // namespace
}  // namespace tavlo::test
