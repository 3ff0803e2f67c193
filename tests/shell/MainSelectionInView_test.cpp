#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeView>

#include "MainWindowFixture.h"
#include "editing/ui/LaynodeWindow.h"
#include "model/ui/NodeTreeModel.h"
#include "shell/MainLaying.h"
#include "shell/ui/PathBox.h"

namespace tavlo {
namespace {

// A shown window over 300 roots "Node 000" to "Node 299": far taller than the tree.
class MainSelectionInViewTest : public test::MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        for (int i = 0; i < 300; ++i)
            Add(nullptr, QStringLiteral("Node %1").arg(i, 3, 10, QChar(u'0')));
        Show();
    }

    void Key(Qt::Key key, int times = 1) {
        for (int i = 0; i < times; ++i) QTest::keyClick(View(), key);
    }
    QString Selected() const {
        const TNode* node = Package().Selected();
        return node ? node->Text() : QString();
    }
    // The whole row of the selected node lies inside the tree's visible part.
    bool SelectedInView() const {
        const QRect row = View()->visualRect(View()->currentIndex());
        return row.isValid() && View()->viewport()->rect().contains(row);
    }
    TNodeTree& Tree() const { return window_->Tree(); }
};

TEST_F(MainSelectionInViewTest, KeysThatMoveTheSelectionBringItIntoView) {
    ASSERT_TRUE(window_->SelectNode(Node("Node 000")));
    ASSERT_LT(View()->viewport()->height(),
              300 * View()->visualRect(View()->currentIndex()).height());
    struct Step {
        Qt::Key key;
        int times;
        const char* selected;  // none: wherever the page took it
    };
    // In this order, each from where the one before left the selection.
    const Step steps[] = {
        {Qt::Key_End, 1, "Node 299"},   {Qt::Key_Up, 60, "Node 239"},
        {Qt::Key_Home, 1, "Node 000"},  {Qt::Key_Down, 60, "Node 060"},
        {Qt::Key_PageDown, 3, nullptr}, {Qt::Key_PageUp, 20, "Node 000"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(QKeySequence(s.key).toString().toStdString());
        Key(s.key, s.times);
        if (s.selected) {
            EXPECT_EQ(Selected(), s.selected);
        }
        EXPECT_TRUE(SelectedInView());
    }
}

// The path box, undo and the Lay window each leave the node they select in view, however
// far the view was scrolled from it.
TEST_F(MainSelectionInViewTest, OtherWaysOfSelectingBringTheNodeIntoView) {
    const auto enterPath = [this](const QString& path) {
        PathBox()->setFocus();
        PathBox()->clearEditText();
        QTest::keyClicks(QApplication::focusWidget(), path);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    enterPath(QStringLiteral("node 250"));
    EXPECT_EQ(Selected(), "Node 250");
    EXPECT_TRUE(SelectedInView());

    enterPath(QStringLiteral("Node 280"));
    QTest::keyClick(View(), Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(Node("Node 280"), nullptr);
    Key(Qt::Key_Home);
    QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Selected(), "Node 280");
    EXPECT_TRUE(SelectedInView());

    enterPath(QStringLiteral("Node 150"));
    Open("mnuNode");
    Action("mnuLayNode")->trigger();
    View()->verticalScrollBar()->setValue(0);
    QTest::mouseClick(window_->Laying().LayWindow().spdBtnRight, Qt::LeftButton);
    EXPECT_EQ(PathBox()->currentText(), "Node 151\\Node 150");
    EXPECT_TRUE(SelectedInView());
}

// A new name sorts the node far down; it stays in view there, and where undo puts it back.
TEST_F(MainSelectionInViewTest, ARenamedNodeStaysInViewWhereItsNameSortsIt) {
    ASSERT_TRUE(window_->SelectNode(Node("Node 000")));
    QTest::keyClick(View(), Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(View()->indexWidget(View()->currentIndex()));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Zulu"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(
        test::RunEventsUntil([this] { return !View()->indexWidget(View()->currentIndex()); }));
    EXPECT_EQ(Selected(), "Zulu");
    EXPECT_EQ(Model()->IndexOf(Package().Selected()).row(), 299);
    EXPECT_TRUE(SelectedInView());
    EXPECT_EQ(PathBox()->currentText(), "Zulu");

    Open("mnuNode");
    Action("mnuUndo")->trigger();
    EXPECT_EQ(Selected(), "Node 000");
    EXPECT_TRUE(SelectedInView());
    EXPECT_EQ(PathBox()->currentText(), "Node 000");
}

}  // namespace
}  // namespace tavlo
