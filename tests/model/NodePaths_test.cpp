/*
 * Checks that a node's path of names, joined by backslashes, and the lookup from a path back to a
 * node agree. FindNodeByPath looks in the tree directly, while a NodePathFinder is built once for
 * a tree and then asked for single paths with Find or for many with FindAll. Small trees have
 * their expected nodes written out; on long lists the finder is held to the answers of
 * FindNodeByPath.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "model/NodePaths.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::BuildTree;

class NodePathsInATree : public ::testing::Test {
  protected:
    // In pre-order, Work is 0, Draft 2, Home 4, the nameless node 6, Hidden 7, and the second root
    // named work is 8 with Second at 9; the tests use these positions.
    void SetUp() override {
        BuildTree(tree, {"Work", "\tMemo", "\t\tDraft", "\tPlans", "Home", "\tMemo", "\t",
                         "\t\tHidden", "work", "\tSecond"});
    }
    TNodeTree tree;
};

TEST_F(NodePathsInATree, NodePathJoinsNamesFromTheRoot) {
    EXPECT_EQ(NodePath(tree.NodeAt(2)), "Work\\Memo\\Draft");
    EXPECT_EQ(NodePath(tree.NodeAt(0)), "Work");
    EXPECT_EQ(NodePath(tree.NodeAt(7)), "Home\\\\Hidden");
    EXPECT_EQ(NodePath(nullptr), "");
}

// An index of -1 stands for no match, since NodeAt(-1) gives null.
TEST_F(NodePathsInATree, FindNodeByPathFollowsThePathIgnoringCase) {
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
    NodePathFinder finder(tree);
    QStringList paths;
    for (const auto& [path, index] : cases) {
        EXPECT_EQ(FindNodeByPath(QString::fromUtf8(path), tree), tree.NodeAt(index)) << path;
        EXPECT_EQ(finder.Find(QString::fromUtf8(path)), tree.NodeAt(index)) << path;
        paths << QString::fromUtf8(path);
    }
    // Followed side by side, paths of different lengths end apart from one another.
    const std::vector<QStringView> views(paths.begin(), paths.end());
    // FindAll writes the answer for views[i] to found[i], so there must be a slot for each path.
    // The views point into the strings of paths, which must stay unchanged meanwhile.
    std::vector<TNode*> found(views.size());
    finder.FindAll(views, found);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(found[i], tree.NodeAt(cases[i].second)) << cases[i].first;
}

TEST(NodePaths, NodePathFinderAgreesWithTheScanOnLongLists) {
    TNodeTree tree;
    TNode* parent = tree.Insert(nullptr, -1, "Parent");
    for (int i = 0; i < 40; ++i) {
        tree.Insert(nullptr, -1, QStringLiteral("Root %1").arg(i));
        tree.Insert(parent, -1, QStringLiteral("Child %1").arg(i));
    }
    TNode* firstTwin = tree.Insert(parent, -1, "Twin");
    tree.Insert(parent, -1, "TWIN");
    tree.Insert(nullptr, -1, "parent");  // a later root of the same name is never reached
    NodePathFinder finder(tree);
    QStringList paths;
    // A path need not lead back to its own node here: those of TWIN and of the later root parent
    // reach the earlier namesake. So the expected node comes from FindNodeByPath, not from
    // NodeAt(i).
    for (int i = 0; i < tree.Count(); ++i) {
        const QString path = NodePath(tree.NodeAt(i));
        EXPECT_EQ(finder.Find(path), FindNodeByPath(path, tree)) << path.toStdString();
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
    // Parent takes row 0, so Root 7 stands at row 8.
    EXPECT_EQ(finder.Find("root 7"), tree.Root(8));
    EXPECT_EQ(finder.Find(""), nullptr);
}

TEST(NodePaths, NodePathFinderFoldsTheCaseOfAnyLetter) {
    TNodeTree tree;
    TNode* umlaut = tree.Insert(nullptr, -1, QStringLiteral(u"Ärger"));
    TNode* greek = tree.Insert(umlaut, -1, QStringLiteral(u"ΣΟΦΙΑ"));
    // A four-byte UTF-8 character takes two UTF-16 units, so its case folds only when both are
    // read as one character.
    TNode* deseret = tree.Insert(greek, -1, QString::fromUtf8("\xF0\x90\x90\x80"));
    NodePathFinder finder(tree);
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

// No two siblings share a name here, so each path leads back to the very node it was made from.
TEST(NodePaths, FindNodeByPathFindsEveryNodeByItsOwnPath) {
    TNodeTree tree;
    BuildTree(tree, {"A", "\tB", "\t\tC", "\t\tD", "\tE", "F", "\tG", "\t\tH"});
    for (int i = 0; i < tree.Count(); ++i)
        EXPECT_EQ(FindNodeByPath(NodePath(tree.NodeAt(i)), tree), tree.NodeAt(i)) << i;
    TNodeTree empty;
    EXPECT_EQ(FindNodeByPath("A", empty), nullptr);
}

}  // namespace
}  // namespace tavlo
