/*
 * Sends hand-built Qt drag events to the main window's tree and links list and checks what becomes
 * of files, web addresses and plain text let go there. FileData or a hand-filled QMimeData
 * supplies the payload, and DropOn plays enter, move and drop with it and reports whether the drop
 * was accepted. The results are read back as the tree's text, the undo caption and the nodes' link
 * counts. A drop on the tree opens the new node's name for editing, so tests that go on from there
 * close that editor and run events until it is gone.
 */
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <memory>

#include "MainWindowFixture.h"
#include "TreeDropSpots.h"
#include "editing/ui/TreeNodeDrag.h"
#include "model/ui/NodeTreeModel.h"
#include "navigation/RunTestSupport.h"
#include "shell/MainLaying.h"
#include "shell/ui/LinksList.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

// The caller owns the data and must keep it until the last event is handled, since drag events
// hold a bare pointer. A temporary passed straight to DropOn lives to the end of that statement,
// which is long enough.
std::unique_ptr<QMimeData> FileData(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// A new package with Work\Memo and Songs in a shown window, taking drops from outside.
class MainDroppingTest : public test::MainWindowFixture {
  public:
    void SetUp() override {
        MainWindowFixture::SetUp();
        package_.StartNew();
        TNode* work = Add(nullptr, QStringLiteral("Work"));
        Add(work, QStringLiteral("Memo"));
        Add(nullptr, QStringLiteral("Songs"));
        // Puts the roots in the order that the expected texts rely on, with Songs ahead of Work
        // although it was added later.
        Tree().SortAll();
        Show();
        // Memo needs a visible row, because one of the drop spots is measured on it.
        View()->expandAll();
    }

    QString Lines() const { return test::DescribeTree(window_->Tree()); }
    QString UndoCaption() const { return Action("mnuUndo")->text(); }

    // Drags the data over the widget to the point and lets it go there, as a file
    // manager or a browser does; true when the widget took the drop.
    static bool DropOn(QWidget* widget, const QPoint& at, const QMimeData& data) {
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &drop);
        // The answer is that of the drop event alone: a widget that takes the enter but refuses
        // the drop gives false.
        return drop.isAccepted();
    }
};

TEST_F(MainDroppingTest, FilesDroppedOnTheTreeLandWhereTheyAreLetGo) {
    // A tab marks a child, so report is a child of Work beside Memo here, while the BelowNodes
    // text has it as a root. The file's suffix is left out of the node's name.
    const QString inWork = "Songs\nWork\n\tMemo\n\treport\nBookmark\nRecycle Bin";
    struct Case {
        test::TreeSpot spot;
        const char* at;
        QString expected;
    };
    const Case cases[] = {
        {test::TreeSpot::Label, "Work", inWork},
        {test::TreeSpot::Indent, "Work\\Memo", inWork},  // Memo has no expand button
        {test::TreeSpot::Indent, "Work", inWork},        // Work's expand button
        {test::TreeSpot::RightOfName, "Work", inWork},
        {test::TreeSpot::BelowNodes, "Work", "Songs\nWork\n\tMemo\nreport\nBookmark\nRecycle Bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.at) + " " + std::to_string(int(c.spot)));
        // Undo at the end of the round must bring this text back, so that each spot starts from
        // the same tree.
        const QString before = Lines();
        const QPoint at = test::SpotOf(*View(), Model()->IndexOf(Node(c.at)), c.spot);
        EXPECT_TRUE(DropOn(View()->viewport(), at, *FileData({"/data/report.pdf"})));
        EXPECT_EQ(Lines(), c.expected);
        EXPECT_EQ(UndoCaption(), "&Undo(Drag and drop File To Tree View)");
        // The new node is selected with its name open for editing.
        EXPECT_EQ(Package().Selected()->Text(), "report");
        auto* editor = qobject_cast<QLineEdit*>(View()->indexWidget(View()->currentIndex()));
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_Escape);
        ASSERT_TRUE(
            test::RunEventsUntil([this] { return !View()->indexWidget(View()->currentIndex()); }));
        Open("mnuNode");
        Action("mnuUndo")->trigger();
        EXPECT_EQ(Lines(), before);
    }
}

TEST_F(MainDroppingTest, AnAddressFromABrowserBecomesANodeNamedAfterThePage) {
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl("https://example.org/fish")});
    const QString lines = "https://example.org/fish\nFish Recipes";
    // The payload is raw UTF-16, so the byte length is twice size(), which counts 16-bit units: 24
    // for the address, 1 for the line break and 12 for the title make 37 units, or 74 bytes.
    data->setData("text/x-moz-url",
                  QByteArray(reinterpret_cast<const char*>(lines.utf16()), lines.size() * 2));
    EXPECT_TRUE(DropOn(
        View()->viewport(),
        test::SpotOf(*View(), Model()->IndexOf(Node("Songs")), test::TreeSpot::Label), *data));
    const TNode* node = Node("Songs\\Fish Recipes");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->LinkAt(0).path.toString(), "https://example.org/fish");
}

// The dropped file's node opens its name for editing; the Enter that ends it is the
// name's and opens no file.
TEST_F(MainDroppingTest, EnterThatEndsTheDroppedNodesNameOpensNothing) {
    Controller();  // Run opens links through the desktop
    const test::RecordingShellOpener desktop;
    const QPoint at = test::SpotOf(*View(), Model()->IndexOf(Node("Songs")), test::TreeSpot::Label);
    ASSERT_TRUE(DropOn(View()->viewport(), at, *FileData({"/data/report.pdf"})));
    auto* editor = qobject_cast<QLineEdit*>(View()->indexWidget(View()->currentIndex()));
    ASSERT_TRUE(editor);
    // The text is typed without selecting the old name first, so the editor has to open with it
    // selected; otherwise the node would not end up as plain Report.
    QTest::keyClicks(editor, QStringLiteral("Report"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(
        test::RunEventsUntil([this] { return !View()->indexWidget(View()->currentIndex()); }));
    EXPECT_NE(Node("Songs\\Report"), nullptr);
    EXPECT_EQ(desktop.Opened(), QStringList());
    EXPECT_EQ(person_.Texts(), QStringList());
}

TEST_F(MainDroppingTest, FilesDroppedOnTheLinksListBecomeLinksOfTheSelectedNode) {
    ASSERT_TRUE(window_->SelectNode(Node("Songs")));
    TlstRelativelyLink* list = Links();
    EXPECT_TRUE(DropOn(list->viewport(), QPoint(10, 10), *FileData({"/m/a.mp3", "/m/b.mp3"})));
    // Songs had no link, yet two files give two rows and three links: the list does not show a
    // node's first link. A single undo takes all three away.
    EXPECT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(Node("Songs")->LinkCount(), 3);
    EXPECT_EQ(UndoCaption(), "&Undo(Drag and drop File To List View)");
    Open("mnuNode");
    Action("mnuUndo")->trigger();
    EXPECT_EQ(Node("Songs")->LinkCount(), 0);
    // Dragged prose is no link: the list does not take it.
    auto prose = std::make_unique<QMimeData>();
    prose->setText("a few words");
    EXPECT_FALSE(DropOn(list->viewport(), QPoint(10, 10), *prose));
    EXPECT_EQ(Node("Songs")->LinkCount(), 0);
}

TEST_F(MainDroppingTest, DraggingFilesNearTheLowerEdgeScrollsTheTree) {
    QTimer* timer = window_->Laying().TreeDrag().tmrPlayScroll;
    const auto data = FileData({"/data/report.pdf"});
    // Five pixels above the lower edge of the viewport, where the enter event alone starts the
    // scroll timer. Leaving must stop it, or the tree would go on scrolling with no drag over it.
    const QPoint nearBottom(40, View()->viewport()->height() - 5);
    QDragEnterEvent enter(nearBottom, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View()->viewport(), &enter);
    EXPECT_TRUE(timer->isActive());
    QDragLeaveEvent leave;
    QApplication::sendEvent(View()->viewport(), &leave);
    EXPECT_FALSE(timer->isActive());
}

}  // namespace
}  // namespace tavlo
