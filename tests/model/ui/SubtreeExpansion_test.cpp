#include "model/ui/SubtreeExpansion.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTreeView>

#include "model/NodePaths.h"
#include "model/ui/NodeTreeModel.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

// The rows a view shows, top to bottom, by their nodes' paths.
QStringList ShownRows(const QTreeView& view) {
    QStringList rows;
    for (QModelIndex index = view.model()->index(0, 0); index.isValid();
         index = view.indexBelow(index))
        rows << NodePath(NodeTreeModel::NodeOf(index));
    return rows;
}

// The view shows what expanding each node one by one shows, and remembers as expanded
// only the nodes that have children: nothing outside the subtree, no leaf.
TEST(SubtreeExpansion, ExpandsEveryNodeBelowThatHasChildren) {
    TNodeTree tree;
    test::BuildTree(tree, {"A", "\tB", "\t\tC", "\t\t\tD", "\tE", "\t\tF", "\tG", "H", "\tI"});
    NodeTreeModel model(tree);
    QTreeView view;
    view.setModel(&model);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ExpandSubtree(view, model, tree.Root(0));
    EXPECT_EQ(ShownRows(view),
              QStringList({"A", "A\\B", "A\\B\\C", "A\\B\\C\\D", "A\\E", "A\\E\\F", "A\\G", "H"}));
    for (const char* path : {"A", "A\\B", "A\\B\\C", "A\\E"})
        EXPECT_TRUE(view.isExpanded(model.IndexOf(FindNodeByPath(path, tree)))) << path;
    for (const char* path : {"A\\B\\C\\D", "A\\E\\F", "A\\G", "H", "H\\I"})
        EXPECT_FALSE(view.isExpanded(model.IndexOf(FindNodeByPath(path, tree)))) << path;

    // A node of the subtree that gets children later starts closed, as any new one does.
    tree.Insert(FindNodeByPath("A\\G", tree), -1, "J");
    EXPECT_EQ(ShownRows(view).size(), 8);
    ExpandSubtree(view, model, nullptr);  // none: nothing happens
    EXPECT_EQ(ShownRows(view).size(), 8);
}

}  // namespace
}  // namespace tavlo
