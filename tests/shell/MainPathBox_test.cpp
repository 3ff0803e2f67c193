/*
 * Drives the path box of a shown window over a small tree: Work with its child Memo, and the root
 * Songs. Paths are typed as key events to the focused widget, so these checks span the way from
 * the text to the selected node, the focus in the tree and the message for a path that leads
 * nowhere. The remaining tests fill the history directly and check its order, its limit and its
 * loading with a package.
 */
#include <QApplication>
#include <QTreeView>

#include "MainWindowFixture.h"
#include "model/LinkRecord.h"
#include "shell/ui/PathBox.h"
#include "storage/OperateInfo.h"

namespace tavlo {
namespace {

class MainPathBoxTest : public test::MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        work_ = Add(nullptr, QStringLiteral("Work"));
        memo_ = Add(work_, QStringLiteral("Memo"));
        songs_ = Add(nullptr, QStringLiteral("Songs"));
        Show();
        box_ = PathBox();
    }

    // Types the text into the box and presses Enter there, the keys going where the
    // person's keys go: to the widget with the focus.
    void Enter(const QString& text) {
        box_->setFocus();
        // Empties only the edit line. The list entries stay, so a test can set a history before it
        // types.
        box_->clearEditText();
        QWidget* focused = QApplication::focusWidget();
        // A failed assert leaves this helper only; the calling test runs on.
        ASSERT_NE(focused, nullptr);
        QTest::keyClicks(focused, text);
        ASSERT_EQ(box_->currentText(), text);
        QTest::keyClick(focused, Qt::Key_Return);
    }

    TNode* work_ = nullptr;
    TNode* memo_ = nullptr;
    TNode* songs_ = nullptr;
    TPathBox* box_ = nullptr;
};

TEST_F(MainPathBoxTest, APathTypedInAnyCaseSelectsItsNode) {
    Enter(QStringLiteral("wORK\\memo"));
    EXPECT_EQ(Package().Selected(), memo_);
    EXPECT_EQ(window_->Focus(), TfrmMain::FocusArea::Tree);
    EXPECT_TRUE(person_.Texts().isEmpty());
}

TEST_F(MainPathBoxTest, APathAlsoInTheListInOtherLettersSelectsItsNodeOnce) {
    // The first entry differs from the typed text in letter case alone; that match must not turn
    // one Enter into two reports.
    box_->SetHistory({QStringLiteral("Work\\Memo"), QStringLiteral("Songs")});
    int reports = 0;
    QObject::connect(box_, &TPathBox::PathEntered, [&reports] { ++reports; });
    Enter(QStringLiteral("work\\MEMO"));
    EXPECT_EQ(Package().Selected(), memo_);
    EXPECT_EQ(reports, 1);
}

TEST_F(MainPathBoxTest, AnUnknownPathIsReportedAndTheSelectionStays) {
    ASSERT_TRUE(window_->SelectNode(songs_));
    Enter(QStringLiteral("Work\\Nothing"));
    ASSERT_EQ(person_.AllShown().size(), 1u);
    EXPECT_EQ(person_.LastText(),
              "Cannot find Node[Work\\Nothing].Please check whether path is correct!");
    EXPECT_EQ(person_.AllShown().front().icon, PersonInterface::Icon::Error);
    EXPECT_EQ(Package().Selected(), songs_);
    EXPECT_EQ(window_->Focus(), TfrmMain::FocusArea::Tree);
}

TEST_F(MainPathBoxTest, EnterInAnEmptyBoxPutsTheSelectedPathBack) {
    ASSERT_TRUE(window_->SelectNode(memo_));
    // An empty text sends no keys, so Enter meets the box just after it was cleared.
    Enter(QString());
    EXPECT_EQ(box_->currentText(), "Work\\Memo");
    EXPECT_EQ(box_->itemText(0), "Work\\Memo");
    EXPECT_EQ(Package().Selected(), memo_);
    EXPECT_EQ(window_->Focus(), TfrmMain::FocusArea::Tree);
}

TEST_F(MainPathBoxTest, PickingAnEntrySelectsItsNode) {
    box_->SetHistory({QStringLiteral("Songs"), QStringLiteral("Work\\Memo")});
    // Index 1 is Work\Memo, as if picked from the drop-down list.
    emit box_->activated(1);
    EXPECT_EQ(Package().Selected(), memo_);
}

TEST_F(MainPathBoxTest, TheHistoryKeepsFifteenEntriesNewestFirstEachOnce) {
    box_->SetHistory({});
    // Sixteen additions against a limit of fifteen: Path1, the oldest, drops out and Path2 becomes
    // the last.
    for (int i = 1; i <= 16; ++i) box_->AddToHistory(QStringLiteral("Path%1").arg(i));
    QStringList history = box_->History();
    ASSERT_EQ(history.size(), 15);
    EXPECT_EQ(history.first(), "Path16");
    EXPECT_EQ(history.last(), "Path2");
    EXPECT_EQ(box_->maxVisibleItems(), 15);

    // Path9 is already listed and moves to the front; path10 counts as new beside Path10 and then
    // goes ahead of it.
    box_->AddToHistory(QStringLiteral("Path9"));
    box_->AddToHistory(QStringLiteral("path10"));
    history = box_->History();
    EXPECT_EQ(history.mid(0, 2), QStringList({"path10", "Path9"}));
    EXPECT_EQ(history.count(QStringLiteral("Path9")), 1);
    EXPECT_EQ(history.count(QStringLiteral("Path10")), 1);  // letter case counts
}

TEST_F(MainPathBoxTest, LoadingAPackageFillsTheBoxFromItsHistories) {
    ASSERT_TRUE(test::WritePackage(program_.path(), {"Films"}));
    TQvsaveOperateInfo histories;
    // Neither path exists in the package, whose root is Films: the load takes the history as
    // saved, without checking it against the tree.
    histories.Path = QStringList({QStringLiteral("Songs"), QStringLiteral("Work")});
    ASSERT_TRUE(histories.WriteHistories(program_.path(), true));
    ASSERT_TRUE(LoadPackage(program_.path()));
    EXPECT_EQ(box_->History(), QStringList({"Songs", "Work"}));
    EXPECT_EQ(package_.Histories().Path, box_->History());
}

}  // namespace
}  // namespace tavlo
