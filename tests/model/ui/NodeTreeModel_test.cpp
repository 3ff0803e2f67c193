#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <random>
#include <set>
#include <vector>

#include "model/LinkRecord.h"
#include "model/SubtreeCopies.h"
#include "model/ui/NodeTreeModel.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::AddLink;
using test::DescribeTreeWithLinks;

// The nodes as a view meets them, walking the model alone; each is asked whether it has
// children straight after its index is made, as a view's layout asks.
void WalkModel(const NodeTreeModel& model, const QModelIndex& parent, std::vector<TNode*>& out) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        out.push_back(NodeTreeModel::NodeOf(index));
        ASSERT_EQ(model.hasChildren(index), out.back()->HasChildren())
            << out.back()->Text().toStdString();
        WalkModel(model, index, out);
    }
}

// The tree copied and sorted as a whole, to compare with the order kept edit by edit.
QString SortedCopy(const TNodeTree& tree) {
    TNodeTree copy;
    for (int row = 0; row < tree.RootCount(); ++row)
        CopySubtree(tree.Root(row), nullptr, true, CopyPosition::Last, copy);
    copy.SortAll();
    return DescribeTreeWithLinks(copy);
}

class RandomEdits {
  public:
    explicit RandomEdits(TNodeTree& tree) : tree_(tree) {}

    void Build(int count) {
        for (int i = 0; i < count; ++i) {
            TNode* node = tree_.Insert(Pick(4) ? RandomNode() : nullptr, -1, RandomName());
            if (Pick(3)) AddLink(node, LinkKind::LocalOrLan, RandomPath());
        }
        tree_.SortAll();
    }

    // One edit of the kinds the editing commands make, each followed by what restores
    // the order where the edit itself does not.
    void Step() {
        TNode* node = RandomNode();
        switch (Pick(7)) {
            case 0: {
                TNode* parent = Pick(5) ? RandomNode() : nullptr;
                tree_.PlaceInOrder(
                    tree_.Insert(parent, Pick(tree_.ChildCount(parent) + 1), RandomName()));
                break;
            }
            case 1:
                if (tree_.Count() > 150) tree_.Remove(node);
                break;
            case 2: {
                TNode* parent = Pick(5) ? RandomNode() : nullptr;
                if (tree_.Move(node, parent, Pick(tree_.ChildCount(parent) + 1)))
                    tree_.PlaceInOrder(node);
                break;
            }
            case 3:
                tree_.SetText(node, RandomName());
                break;
            case 4:
                if (node->LinkCount() > 0)
                    tree_.SetLinkPath(node, Pick(node->LinkCount()), RandomPath());
                break;
            case 5:
                AddLink(node, LinkKind::LocalOrLan, RandomPath());
                tree_.NotifyChanged(node);
                tree_.PlaceInOrder(node);
                break;
            default: {
                static const QString kinds[] = {LinkKind::Hyperlink, LinkKind::LocalOrLan,
                                                LinkKind::Mail, LinkKind::RecycleStation,
                                                LinkKind::BookMark};
                if (node->LinkCount() == 0) AddLink(node, LinkKind::LocalOrLan, RandomPath());
                LinkRecord record = *node->FirstLink();
                record.FileDepositary = kinds[Pick(5)];
                tree_.ReplaceLink(node, 0, record);
                tree_.PlaceInOrder(node);
                break;
            }
        }
    }

    TNode* RandomNode() { return tree_.IsEmpty() ? nullptr : tree_.NodeAt(Pick(tree_.Count())); }
    int Pick(int n) { return int(random_() % unsigned(n)); }

  private:
    // Few names in several letter cases, so that siblings often sort equal.
    QString RandomName() {
        static const char* words[] = {"alpha", "Alpha", "ALPHA", "beta", "Beta", "gamma",
                                      "delta", "omega", "Zeta",  "eta",  "é",    "E"};
        return QString::fromUtf8(words[Pick(12)]);
    }
    QString RandomPath() {
        static const char* paths[] = {
            "",         "/a/x.txt",        "/b/y.TXT",        "/c/z.doc",
            "/d/noext", "www.example.org", "https://a.org/p", "{Hyperlink} alpha",
            "/e/f.g/h"};
        return QString::fromUtf8(paths[Pick(9)]);
    }

    TNodeTree& tree_;
    std::mt19937 random_{17};
};

// The model, watched by Qt's checker, shows the tree as it is after every edit, its
// persistent indices follow the nodes, and every list stays as a whole sort orders it.
TEST(NodeTreeModel, FollowsRandomEditsAndKeepsTheTreeSorted) {
    TNodeTree tree;
    RandomEdits edits(tree);
    edits.Build(250);
    NodeTreeModel model(tree);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    std::vector<QPersistentModelIndex> watched;
    for (int step = 0; step < 1500; ++step) {
        while (watched.size() < 12) watched.emplace_back(model.IndexOf(edits.RandomNode()));
        edits.Step();

        std::vector<TNode*> shown;
        WalkModel(model, {}, shown);
        ASSERT_EQ(int(shown.size()), tree.Count()) << "step " << step;
        for (int i = 0; i < tree.Count(); ++i) ASSERT_EQ(shown[size_t(i)], tree.NodeAt(i));
        const std::set<TNode*> live(shown.begin(), shown.end());
        for (QPersistentModelIndex& index : watched) {
            if (!index.isValid()) continue;
            TNode* node = NodeTreeModel::NodeOf(index);
            ASSERT_TRUE(live.count(node)) << "a persistent index outlived its node";
            ASSERT_EQ(index.row(), node->Row());
            ASSERT_EQ(QModelIndex(index.parent()), model.IndexOf(node->Parent()));
        }
        std::erase_if(watched, [](const QPersistentModelIndex& i) { return !i.isValid(); });
        ASSERT_EQ(DescribeTreeWithLinks(tree), SortedCopy(tree)) << "step " << step;
    }
}

}  // namespace
}  // namespace tavlo

namespace tavlo {
namespace {

// A long list answers whether a row has children from what it knew when the row's index
// was made; a change of structure since then must not make it answer for another row.
TEST(NodeTreeModel, AnIndexMadeBeforeAChangeIsAskedAboutItsOwnNode) {
    TNodeTree tree;
    for (int i = 0; i < 100; ++i) tree.Insert(nullptr, -1, QString::number(i));
    tree.Insert(tree.Root(4), -1, QStringLiteral("child"));
    NodeTreeModel model(tree);
    const QModelIndex fifth = model.index(5, 0);
    ASSERT_FALSE(model.hasChildren(fifth));
    tree.Insert(nullptr, 0, QStringLiteral("first"));  // the parent of "child" moves to row 5
    EXPECT_FALSE(model.hasChildren(fifth));
    EXPECT_TRUE(model.hasChildren(model.index(5, 0)));
    tree.Insert(tree.Root(6), -1, QStringLiteral("another"));
    EXPECT_TRUE(model.hasChildren(fifth));
    EXPECT_TRUE(model.hasChildren(model.index(6, 0)));
    tree.Remove(tree.Root(6)->Child(0));
    EXPECT_FALSE(model.hasChildren(model.index(6, 0)));
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST(NodeTreeModel, ABurstOfChangesRepaintsTheViewsOnceWhenItEnds) {
    TNodeTree tree;
    for (int i = 0; i < 200; ++i) tree.Insert(nullptr, -1, QString::number(i));
    NodeTreeModel model(tree);
    QTreeView view;
    model.ShowIn(view);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    tree.NotifyChanged(tree.Root(5));
    QCoreApplication::processEvents();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).toModelIndex(), model.index(5, 0));
    // Each row of a burst told one by one would make a view search its rows each time; so
    // would a range, for each of its rows.
    PaintCounter painted(view.viewport());
    for (int i = 0; i < 200; ++i) tree.NotifyChanged(tree.Root(199 - i));
    const int toldAtOnce = changed.count();
    EXPECT_LT(toldAtOnce, 20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return painted.paints > 0; }));
    EXPECT_EQ(changed.count(), toldAtOnce);
}

}  // namespace
}  // namespace tavlo
