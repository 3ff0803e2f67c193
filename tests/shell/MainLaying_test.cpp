#include <QDrag>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <memory>

#include "MainWindowFixture.h"
#include "TreeDropSpots.h"
#include "editing/ui/LaynodeWindow.h"
#include "editing/ui/TreeNodeDrag.h"
#include "model/LinkRecord.h"
#include "model/ui/NodeTreeModel.h"
#include "shell/MainEditing.h"
#include "shell/MainLaying.h"
#include "shell/ui/LinksList.h"
#include "shell/ui/PathBox.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

// A new package (Bookmark and Recycle Bin) with Songs and Work\Memo, Work\Plans, in a
// shown window.
class MainLayingTest : public test::MainWindowFixture {
  public:
    // The starting order after sorting is Songs, Work with Memo and Plans, Bookmark, Recycle Bin.
    // The tree is expanded because a row under a closed parent has no rectangle to aim a drop at.
    void SetUp() override {
        MainWindowFixture::SetUp();
        package_.StartNew();
        TNode* work = Add(nullptr, QStringLiteral("Work"));
        Add(work, QStringLiteral("Memo"));
        Add(work, QStringLiteral("Plans"));
        Add(nullptr, QStringLiteral("Songs"));
        Tree().SortAll();
        Show();
        View()->expandAll();
    }

    void Select(const QString& path) {
        ASSERT_TRUE(window_->SelectNode(Node(path))) << path.toStdString();
    }
    QRect RowOf(const QString& path) const {
        return View()->visualRect(Model()->IndexOf(Node(path)));
    }
    TfrmLayNode& LayWindow() const { return window_->Laying().LayWindow(); }
    // One line for each node in tree order, with a tab for each level of depth, so a single
    // comparison covers both order and parents.
    QString Lines() const { return test::DescribeTree(window_->Tree()); }
    QString UndoCaption() const { return Action("mnuUndo")->text(); }
    void Trigger(const char* item) {
        Open("mnuNode");
        Action(item)->trigger();
    }
    // Up, down, left, right as the window shows them.
    std::vector<bool> Buttons() const {
        const TfrmLayNode& w = LayWindow();
        return {w.spdBtnUp->isEnabled(), w.spdBtnDown->isEnabled(), w.spdBtnLeft->isEnabled(),
                w.spdBtnRight->isEnabled()};
    }

    // A drag of the selected node over the viewport to the point, let go there, with the
    // data the tree's model gives its drags (or the data given).
    void DropAt(const QPoint& at, const QMimeData* data = nullptr) {
        std::unique_ptr<QMimeData> own;
        if (!data) {
            own.reset(Model()->mimeData({Model()->IndexOf(Package().Selected())}));
            data = own.get();
        }
        QWidget* viewport = View()->viewport();
        QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QDropEvent drop(QPointF(at), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        accepted_ = drop.isAccepted();
    }

    bool accepted_ = false;
};

// Both menu items toggle the same window: the popup's opens it for Work, the one in mnuNode closes
// it again. Opening it has to leave the focus in the tree, where the next node is picked.
TEST_F(MainLayingTest, LayNodeShowsAndHidesTheWindowForOrdinaryNodesOnly) {
    EXPECT_FALSE(LayWindow().isVisible());
    EXPECT_EQ(LayWindow().windowTitle(), "Lay");
    EXPECT_TRUE(LayWindow().windowFlags() & Qt::WindowStaysOnTopHint);
    Select("Recycle Bin");
    Open("mnuNode");
    EXPECT_FALSE(Action("mnuLayNode")->isEnabled());
    Action("mnuLayNode")->trigger();  // as a key might, past the menu's state
    EXPECT_FALSE(LayWindow().isVisible());

    Select("Work");
    Open("popMnuMainview");
    EXPECT_TRUE(Action("popMnuBtnLayNode")->isEnabled());
    Action("popMnuBtnLayNode")->trigger();
    EXPECT_TRUE(LayWindow().isVisible());
    EXPECT_EQ(window_->Focus(), TfrmMain::FocusArea::Tree);
    Trigger("mnuLayNode");
    EXPECT_FALSE(LayWindow().isVisible());
}

// The window is opened once and stays open, so a new selection alone must refresh the buttons. Up
// needs a sibling above, down one below, and left a parent to leave. Songs is the first root node,
// so up and left are off, while Recycle Bin, the last, can only go up.
TEST_F(MainLayingTest, TheArrowsFollowTheSelectedNodeWhileTheWindowShows) {
    Select("Work");
    Trigger("mnuLayNode");
    struct Case {
        const char* node;
        std::vector<bool> buttons;  // up, down, left, right
    };
    const Case cases[] = {
        {"Work\\Memo", {false, true, true, true}},
        {"Work\\Plans", {true, false, true, true}},
        {"Songs", {false, true, false, true}},
        {"Recycle Bin", {true, false, false, false}},
    };
    for (const Case& c : cases) {
        Select(c.node);
        EXPECT_EQ(Buttons(), c.buttons) << c.node;
    }
}

TEST_F(MainLayingTest, AnArrowMovesTheSelectedNodeAsOneUndoableMove) {
    Select("Work\\Plans");
    Trigger("mnuLayNode");
    const QString before = Lines();
    QTest::mouseClick(LayWindow().spdBtnLeft, Qt::LeftButton);
    EXPECT_EQ(Lines(), "Plans\nSongs\nWork\n\tMemo\nBookmark\nRecycle Bin");
    EXPECT_EQ(Package().Selected(), Node("Plans"));
    EXPECT_EQ(View()->currentIndex(), Model()->IndexOf(Node("Plans")));
    EXPECT_EQ(Buttons(), std::vector<bool>({false, true, false, true}));
    EXPECT_EQ(UndoCaption(), "&Undo(Move)");
    EXPECT_TRUE(window_->IsModified());

    // Down among sorted siblings comes straight back: nothing to undo for it.
    QTest::mouseClick(LayWindow().spdBtnDown, Qt::LeftButton);
    EXPECT_EQ(Lines(), "Plans\nSongs\nWork\n\tMemo\nBookmark\nRecycle Bin");
    Trigger("mnuUndo");
    EXPECT_EQ(Lines(), before);
}

TEST_F(MainLayingTest, MoveUpAndDownAreKeysOfTheTreeOnly) {
    QSignalSpy up(Action("popMnuBtnUp"), &QAction::triggered);
    QSignalSpy down(Action("popMnuBtnDown"), &QAction::triggered);
    EXPECT_FALSE(Part<QMenu>("popMnuMainview")->actions().contains(Action("popMnuBtnUp")));
    Select("Work\\Plans");
    QTest::keyClick(View(), Qt::Key_U, Qt::ControlModifier);
    QTest::keyClick(View(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(down.count(), 1);
    // The siblings are in order, so both moves are undone by it at once.
    EXPECT_EQ(Lines(), "Songs\nWork\n\tMemo\n\tPlans\nBookmark\nRecycle Bin");
    EXPECT_FALSE(Action("mnuUndo")->isEnabled());
    Links()->setFocus();
    QTest::keyClick(Links(), Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(up.count(), 1);
}

// The spot decides the new parent: Work's label makes Songs a child of Work, the indent beside
// Memo makes it a sibling of Memo, and the space below the nodes takes Memo out to the root level.
// Each case ends with an undo, so the next starts from the same tree.
TEST_F(MainLayingTest, DroppingANodeMovesItWhereItIsLetGo) {
    struct Case {
        const char* dragged;
        test::TreeSpot spot;
        const char* at;
        const char* expected;
    };
    const Case cases[] = {
        {"Songs", test::TreeSpot::Label, "Work",
         "Work\n\tMemo\n\tPlans\n\tSongs\nBookmark\nRecycle Bin"},
        // Memo has no expand button.
        {"Songs", test::TreeSpot::Indent, "Work\\Memo",
         "Work\n\tMemo\n\tPlans\n\tSongs\nBookmark\nRecycle Bin"},
        {"Work\\Memo", test::TreeSpot::BelowNodes, "Songs",
         "Memo\nSongs\nWork\n\tPlans\nBookmark\nRecycle Bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragged);
        const QString before = Lines();
        Select(c.dragged);
        DropAt(test::SpotOf(*View(), Model()->IndexOf(Node(c.at)), c.spot));
        EXPECT_TRUE(accepted_);
        EXPECT_EQ(Lines(), c.expected);
        EXPECT_EQ(UndoCaption(), "&Undo(Drag)");
        Trigger("mnuUndo");
        EXPECT_EQ(Lines(), before);
    }
}

// Covers the start of a drag, which DropAt skips: the QDrag is found among the view's children,
// and the data it carries is then dropped by hand.
TEST_F(MainLayingTest, AMouseDragOfANodeMovesItOntoAnother) {
    QWidget* viewport = View()->viewport();
    const QPoint from =
        test::SpotOf(*View(), Model()->IndexOf(Node("Songs")), test::TreeSpot::Label);
    const QPoint to = test::SpotOf(*View(), Model()->IndexOf(Node("Work")), test::TreeSpot::Label);
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    // The first move makes the press a drag, the next one past the distance starts it.
    QTest::mouseMove(viewport, from + QPoint(1, 0));
    QTest::mouseMove(viewport, from + QPoint(0, 2 * QApplication::startDragDistance()));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, from);
    // Offscreen windows have no pointer to carry the drag on: it ends at once, and its
    // data is let go over Work as a desktop would.
    const auto* drag = View()->findChild<QDrag*>();
    ASSERT_TRUE(drag);
    DropAt(to, drag->mimeData());
    EXPECT_EQ(Lines(), "Work\n\tMemo\n\tPlans\n\tSongs\nBookmark\nRecycle Bin");
    EXPECT_EQ(UndoCaption(), "&Undo(Drag)");
}

// After a move the path box and the right pane tell where and what the node is now: under
// the name a drop gave it too, and again when the move is undone (under that name) and
// redone. The Lay window's arrows likewise.
TEST_F(MainLayingTest, AfterAMoveThePathBoxAndTheRightPaneShowTheNodeAsItIsNow) {
    Add(Node("Work"), QStringLiteral("Songs"));  // a dropped Songs becomes Songs1 there
    const auto shown = [this] {
        return PathBox()->currentText() + u'|' + Part<QLineEdit>("lblNodeName")->text();
    };
    Select("Songs");
    DropAt(test::SpotOf(*View(), Model()->IndexOf(Node("Work")), test::TreeSpot::Label));
    EXPECT_EQ(shown(), "Work\\Songs1|Songs1");
    Trigger("mnuUndo");
    EXPECT_EQ(Lines(), "Songs1\nWork\n\tMemo\n\tPlans\n\tSongs\nBookmark\nRecycle Bin");
    EXPECT_EQ(shown(), "Songs1|Songs1");
    Trigger("mnuRedo");
    EXPECT_EQ(shown(), "Work\\Songs1|Songs1");

    Select("Work\\Plans");
    Trigger("mnuLayNode");
    QTest::mouseClick(LayWindow().spdBtnLeft, Qt::LeftButton);
    EXPECT_EQ(shown(), "Plans|Plans");
    Trigger("mnuUndo");
    EXPECT_EQ(shown(), "Work\\Plans|Plans");
}

// The view's state as a drag it started puts it in, which the test cannot start for real:
// offscreen, a drag ends as soon as it begins.
struct ViewState : QTreeView {
    static void Dragging(QTreeView& view, bool dragging) {
        (view.*&ViewState::setState)(dragging ? DraggingState : NoState);
    }
};

// A node dropped onto a closed node is shown there: its new parent opens, though the drop
// comes while the view is still busy with the drag.
TEST_F(MainLayingTest, ANodeDroppedOntoAClosedNodeIsShownInsideIt) {
    View()->collapse(Model()->IndexOf(Node("Work")));
    Select("Songs");
    ViewState::Dragging(*View(), true);
    DropAt(test::SpotOf(*View(), Model()->IndexOf(Node("Work")), test::TreeSpot::Label));
    ViewState::Dragging(*View(), false);
    ASSERT_EQ(Package().Selected(), Node("Work\\Songs"));
    EXPECT_TRUE(View()->isExpanded(Model()->IndexOf(Node("Work"))));
    const QRect row = View()->visualRect(View()->currentIndex());
    EXPECT_TRUE(row.isValid() && View()->viewport()->rect().contains(row));
}

TEST_F(MainLayingTest, DropsOnNoPlaceOrFromElsewhereDoNothing) {
    const QString before = Lines();
    Select("Songs");
    const QRect work = RowOf("Work");
    DropAt(QPoint(work.left() - 2, work.center().y()));  // Work's expand button
    DropAt(QPoint(View()->viewport()->width() - 2,
                  work.center().y()));  // right of its name
    EXPECT_EQ(Lines(), before);
    // A second model over the very same tree: the node is the same, so only the model its data
    // came from can make the difference.
    NodeTreeModel other(Tree());
    const std::unique_ptr<QMimeData> fromOther(other.mimeData({other.IndexOf(Node("Songs"))}));
    DropAt(work.topLeft() + QPoint(4, 4), fromOther.get());
    EXPECT_TRUE(accepted_);  // from a tree, yet not this one
    EXPECT_EQ(Lines(), before);
    auto files = std::make_unique<QMimeData>();
    files->setText(QStringLiteral("Songs"));
    DropAt(work.topLeft() + QPoint(4, 4), files.get());
    EXPECT_EQ(Lines(), before);
    EXPECT_FALSE(Action("mnuUndo")->isEnabled());
}

// The result is -1 to scroll up, 1 to scroll down and 0 to stay. The cases fit a margin of 20 at
// both ends: of 300, 19 scrolls up and 20 does not, 281 scrolls down and 280 does not. Of 30, the
// margins overlap from 11 to 19, and 15 lies in the middle third, so it gives 0.
TEST(DragScrollStep, ScrollsNearTheEdgesOrByThirdsInATinyView) {
    struct Case {
        int pos, extent, expected;
    };
    const Case cases[] = {
        {10, 300, -1},
        {19, 300, -1},
        {20, 300, 0},
        {150, 300, 0},
        {280, 300, 0},
        {281, 300, 1},
        // Only one margin holds.
        {20, 30, 1},
        {10, 30, -1},
        // Both hold: by thirds.
        {15, 30, 0},
        {16, 20, 1},
        {3, 20, -1},
        {10, 20, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DragScrollStep(c.pos, c.extent), c.expected) << c.pos << " of " << c.extent;
}

TEST_F(MainLayingTest, DraggingNearTheLowerEdgeScrollsDownUntilTheDragEnds) {
    for (int i = 0; i < 60; ++i) Add(nullptr, QStringLiteral("Extra %1").arg(i, 2, 10, QChar('0')));
    Tree().SortAll();
    Select("Songs");
    QTimer* timer = window_->Laying().TreeDrag().tmrPlayScroll;
    QScrollBar* bar = View()->verticalScrollBar();
    bar->setValue(0);
    std::unique_ptr<QMimeData> data(Model()->mimeData({Model()->IndexOf(Package().Selected())}));
    const QPoint nearBottom(40, View()->viewport()->height() - 5);
    QDragEnterEvent enter(nearBottom, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View()->viewport(), &enter);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 200);
    // Two ticks of the timer, each one line further down.
    QSignalSpy ticks(timer, &QTimer::timeout);
    ASSERT_TRUE(ticks.wait(2000));
    ASSERT_TRUE(ticks.wait(2000));
    EXPECT_EQ(bar->value(), 2 * bar->singleStep());
    QDragLeaveEvent leave;
    QApplication::sendEvent(View()->viewport(), &leave);
    EXPECT_FALSE(timer->isActive());
}

}  // namespace
}  // namespace tavlo
