#include <gtest/gtest.h>

#include "editing/Laynode.h"
#include "editing/NodeEdits.h"
#include "support/ScriptedPerson.h"
#include "support/TreeFixture.h"

#include "EditingScene.h"

namespace tavlo::test {
namespace {

QString Describe(EditingScene& scene) {
    return DescribeTreeWithLinks(scene.Tree());
}

// The tree's lines before the special roots that every scene ends with.
QString NodeLines(EditingScene& scene) {
    QString lines = DescribeTree(scene.Tree());
    lines.chop(QStringLiteral("\nBookmark\nRecycle Bin").size());
    return lines;
}

// After a recorded move: undo gives back the tree before it exactly, redo the tree
// after it.
void ExpectUndoAndRedo(EditingScene& scene, const QString& before, const QString& after) {
    scene.editor.Undo();
    EXPECT_EQ(Describe(scene), before);
    scene.editor.Redo();
    EXPECT_EQ(Describe(scene), after);
}

// Checks one move that the call makes on the selected node: the tree after it, one
// entry of kind or none, undo and redo.
template <typename Move>
void CheckMove(EditingScene& scene, Move move, const char* expected, const char* kind) {
    const QString before = Describe(scene);
    move();
    EXPECT_EQ(NodeLines(scene), expected);
    if (!kind) {
        EXPECT_EQ(scene.journal.Count(), 0);
        return;
    }
    ASSERT_EQ(scene.journal.Count(), 1);
    EXPECT_EQ(scene.Undo(), QStringLiteral("&Undo(%1)").arg(kind));
    EXPECT_TRUE(scene.package.IsModified());
    ExpectUndoAndRedo(scene, before, Describe(scene));
}

enum class Arrow { Up, Down, Left, Right };

TEST(Laynode, ArrowMovesLastOnlyWhereTheOrderAllowsThem) {
    ScriptedPerson person;
    struct Case {
        std::initializer_list<const char*> tree;
        const char* node;
        Arrow arrow;
        const char* expected;
        bool recorded;
    };
    const Case cases[] = {
        // Among sorted siblings the re-sort puts the node straight back.
        {{"A", "B"}, "B", Arrow::Up, "A\nB", false},
        {{"A", "B"}, "A", Arrow::Down, "A\nB", false},
        {{"P", "\tA", "\tB"}, "P\\B", Arrow::Up, "P\n\tA\n\tB", false},
        {{"A", "B"}, "A", Arrow::Up, "A\nB", false},    // no previous sibling
        {{"A", "B"}, "A", Arrow::Left, "A\nB", false},  // a root has no parent
        // Into the next sibling, in order among its children.
        {{"M", "N", "\tA", "\tZ"}, "M", Arrow::Right, "N\n\tA\n\tM\n\tZ", true},
        // The last child goes into its parent's next sibling.
        {{"P", "\tC", "Q", "\tD"}, "P\\C", Arrow::Right, "P\nQ\n\tC\n\tD", true},
        // Out of the parent, in order among the parent's siblings, subtree and all.
        {{"P", "\tA", "\t\tX", "Q"}, "P\\A", Arrow::Left, "A\n\tX\nP\nQ", true},
        {{"P", "\tZ", "Q"}, "P\\Z", Arrow::Left, "P\nQ\nZ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        EditingScene scene{person};
        scene.Build(c.tree);
        scene.package.SetModified(false);
        TNode* node = scene.Select(c.node);
        TNodeLaying& laying = scene.laying;
        CheckMove(
            scene,
            [&] {
                switch (c.arrow) {
                    case Arrow::Up:
                        return laying.LayUp(node);
                    case Arrow::Down:
                        return laying.LayDown(node);
                    case Arrow::Left:
                        return laying.LayLeft(node);
                    case Arrow::Right:
                        return laying.LayRight(node);
                }
            },
            c.expected, c.recorded ? "Move" : nullptr);
        if (!c.recorded) {
            EXPECT_FALSE(scene.package.IsModified());
        }
    }
}

TEST(Laynode, ArrowsAlsoMoveTheSpecialNodes) {
    ScriptedPerson person;
    EditingScene scene{person};
    scene.Build({"Z"});
    TNode* z = scene.Select("Z");
    scene.laying.LayRight(z);  // the bookmark node is its next sibling
    EXPECT_EQ(DescribeTree(scene.Tree()), "Bookmark\n\tZ\nRecycle Bin");
    scene.laying.LayRight(scene.Select("Recycle Bin"));  // nothing after it
    scene.laying.LayRight(scene.Select("Bookmark"));
    EXPECT_EQ(DescribeTree(scene.Tree()), "Recycle Bin\n\tBookmark\n\t\tZ");
    EXPECT_EQ(scene.journal.Count(), 2);
}

TEST(Laynode, DirectionsFollowTheSiblingsAndTheParent) {
    EditingScene scene;
    scene.Build({"P", "\tA", "\tB", "Q", "\tC"});
    struct Case {
        const char* node;
        LayDirections expected;
    };
    const Case cases[] = {
        {"P", {false, true, false, true}},
        {"P\\A", {false, true, true, true}},
        {"P\\B", {true, false, true, true}},   // its parent has a next sibling
        {"Q\\C", {false, false, true, true}},  // so has its parent: the bookmark
        {"Recycle Bin", {true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        EXPECT_EQ(LayDirectionsOf(FindNodeByPath(c.node, scene.Tree())), c.expected);
    }
    EXPECT_EQ(LayDirectionsOf(nullptr), LayDirections{});
}

TEST(Laynode, DropsMoveTheSelectedNodeByWhereItIsLetGo) {
    ScriptedPerson person;
    struct Case {
        std::initializer_list<const char*> tree;
        const char* dragged;
        DropArea area;
        const char* at;  // the node at the drop point
        const char* expected;
        bool recorded;
        bool modified;
    };
    const Case cases[] = {
        // On a label: the last child, in order among the children.
        {{"A", "\tC", "B"}, "A\\C", DropArea::Label, "B", "A\nB\n\tC", true, true},
        // Below the nodes: a root.
        {{"P", "\tC", "\t\tX"}, "P\\C", DropArea::BelowNodes, nullptr, "C\n\tX\nP", true, true},
        // In the indent: a sibling of the node there.
        {{"P", "\tA", "Q", "\tB"}, "P\\A", DropArea::Indent, "Q\\B", "P\nQ\n\tA\n\tB", true, true},
        // Where it stood already: nothing recorded, yet the package counts as changed.
        {{"A", "B"}, "A", DropArea::BelowNodes, nullptr, "A\nB", false, true},
        // Into its own subtree, onto itself, elsewhere, or a special node: nothing.
        {{"P", "\tP"}, "P", DropArea::Label, "P\\P", "P\n\tP", false, false},
        {{"P", "Q"}, "P", DropArea::Indent, "P", "P\nQ", false, false},
        {{"P", "Q"}, "P", DropArea::Elsewhere, "Q", "P\nQ", false, false},
        {{"P", "Q"}, "Bookmark", DropArea::Label, "Q", "P\nQ", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragged);
        EditingScene scene{person};
        scene.Build(c.tree);
        scene.package.SetModified(false);
        scene.Select(c.dragged);
        const DropPoint point{c.area, c.at ? FindNodeByPath(c.at, scene.Tree()) : nullptr};
        CheckMove(
            scene, [&] { scene.laying.DropNode(scene.Selected(), point); }, c.expected,
            c.recorded ? "Drag" : nullptr);
        EXPECT_EQ(scene.package.IsModified(), c.modified);
    }
}

TEST(Laynode, DropsRenameTheNodeWhereItsNewSiblingsHaveItsName) {
    ScriptedPerson person;
    struct Case {
        std::initializer_list<const char*> tree;
        const char* dragged;
        DropArea area;
        const char* at;
        const char* expected;
        const char* undone;  // the drag undone: back where it stood, under its new name
    };
    const Case cases[] = {
        {{"A", "B", "\ta"}, "A", DropArea::Label, "B", "B\n\ta\n\tA1", "A1\nB\n\ta"},
        {{"P", "\tc", "C"}, "P\\c", DropArea::BelowNodes, nullptr, "C\nc1\nP", "C\nP\n\tc1"},
        {{"P", "\tQ", "Q", "\tX"},
         "P\\Q",
         DropArea::Indent,
         "Q\\X",
         "P\nQ\n\tQ\n\tX",
         "P\n\tQ\nQ\n\tX"},  // a free name in its new list stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragged);
        EditingScene scene{person};
        scene.Build(c.tree);
        scene.Select(c.dragged);
        scene.laying.DropNode(scene.Selected(),
                              {c.area, c.at ? FindNodeByPath(c.at, scene.Tree()) : nullptr});
        EXPECT_EQ(NodeLines(scene), c.expected);
        EXPECT_EQ(scene.Undo(), "&Undo(Drag)");
        scene.editor.Undo();
        EXPECT_EQ(NodeLines(scene), c.undone);
        scene.editor.Redo();
        EXPECT_EQ(NodeLines(scene), c.expected);
    }
}

TEST(Laynode, NothingIsDroppedWithoutASelectedNode) {
    EditingScene scene;
    scene.Build({"A", "B"});
    scene.laying.DropNode(scene.Selected(), {DropArea::BelowNodes, nullptr});
    EXPECT_EQ(NodeLines(scene), "A\nB");
    EXPECT_EQ(scene.journal.Count(), 0);
}

}  // namespace
}  // namespace tavlo::test
