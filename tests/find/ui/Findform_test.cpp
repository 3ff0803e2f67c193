#include "find/ui/Findform.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <memory>
#include <vector>

#include "editing/EditingScene.h"
#include "find/ui/FindResultModel.h"
#include "model/UndoKinds.h"
#include "support/ScriptedPerson.h"

namespace tavlo::test {
namespace {

class FindFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene_.Build({
            "Alpha|Local OR LAN|C:\\Old\\alpha.txt",
            "\tbeta|Local OR LAN|c:\\old\\beta.txt",
            "\tGamma|Hyperlink|{Hyperlink} Alpha\\beta",
            "Delta",
        });
        AddLink(Node("Alpha\\beta"), "Local OR LAN", "/keep/second.txt");
        AddLink(Node("Alpha\\beta"), "Local OR LAN", "c:\\old\\third.txt");
        form_ = std::make_unique<TfrmFind>(
            scene_.package, scene_.journal, person_,
            [this](TNode* node, int position) {
                located_ = NodePath(node) + '#' + QString::number(position);
            },
            [this] { ++replaced_; });
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }

    TNode* Node(const char* path) { return FindNodeByPath(QString::fromUtf8(path), scene_.Tree()); }
    TfrmFind& Form() { return *form_; }
    FindResultModel& Results() { return form_->Results(); }
    // The texts of a column, top to bottom.
    QStringList Column(FindColumn column) {
        QStringList texts;
        for (int row = 0; row < Results().rowCount(); ++row)
            texts << Results().index(row, static_cast<int>(column)).data().toString();
        return texts;
    }
    // Nodes "qq0", "qq1", ... under Delta: enough for a search of many slices.
    void AddNodes(int count) {
        for (int i = 0; i < count; ++i)
            scene_.Tree().Insert(Node("Delta"), -1, QStringLiteral("qq%1").arg(i));
    }
    bool SearchEnds() {
        return QTest::qWaitFor([this] { return !Form().Searching(); });
    }
    void ClickHeader(int column) {
        QHeaderView* header = Form().lstFind->horizontalHeader();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    }
    void Find(const QString& text, int matching = 0, int scope = 0) {
        Form().cboMatching->setCurrentIndex(matching);
        Form().cboFindArea->setCurrentIndex(scope);
        Form().cboFindText->setEditText(text);
        QTest::keyClick(Form().cboFindText, Qt::Key_Return);
    }

    // The person the window is given, who hears what it tells.
    ScriptedPerson person_;
    EditingScene scene_;
    // Declared after person_ and scene_, so it is destroyed before them, while the package and
    // journal it was given still exist.
    std::unique_ptr<TfrmFind> form_;
    QString located_;
    int replaced_ = 0;
};

TEST_F(FindFormTest, StartsInFindModeWithItsCaptions) {
    TfrmFind& form = Form();
    EXPECT_EQ(form.windowTitle(), "Find");
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form.radgrpFind->text(), "Find Node");
    EXPECT_EQ(form.radgrpReplace->text(), "Replace  Link Path");
    EXPECT_EQ(form.btnFind->text(), "&Find");
    EXPECT_EQ(form.btnReplace->text(), "&Replace");
    EXPECT_EQ(form.btnReplaceAll->text(), "Replace  &All");
    EXPECT_EQ(form.cboMatching->itemText(1), "All Name");
    EXPECT_EQ(form.cboFindArea->itemText(0), "Link File Path");
    EXPECT_TRUE(form.radgrpFind->isChecked());
    // Replacing needs rows, so its controls stay off until a search has found some.
    EXPECT_FALSE(form.radgrpReplace->isEnabled());
    // The casts give the list one element type; combo boxes and buttons mixed would not compile.
    for (QWidget* replaceControl :
         {static_cast<QWidget*>(form.cboReplaceText), static_cast<QWidget*>(form.cboReplaceVal),
          static_cast<QWidget*>(form.btnReplace), static_cast<QWidget*>(form.btnReplaceAll)})
        EXPECT_FALSE(replaceControl->isEnabled());
    EXPECT_EQ(Results().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
              "Link File Path");
    EXPECT_EQ(form.Hint(), "Can replace linked file path after find operation.");
}

TEST_F(FindFormTest, EnterSearchesInOneResetAndListsFromZToA) {
    QSignalSpy resets(&Results(), &QAbstractItemModel::modelReset);
    Find("OLD");
    // One reset means that the view gets the finished, sorted rows at once and not piece by piece.
    EXPECT_EQ(resets.count(), 1);
    // beta's second link holds no "old"; names sort from Z to A, ties in tree order.
    EXPECT_EQ(Column(FindColumn::Name), QStringList({"beta", "beta", "Alpha"}));
    EXPECT_EQ(Column(FindColumn::LinkPath),
              QStringList({"c:\\old\\beta.txt", "c:\\old\\third.txt", "C:\\Old\\alpha.txt"}));
    EXPECT_EQ(Form().Hint(), "Find completed");
    EXPECT_TRUE(Form().radgrpReplace->isEnabled());
    EXPECT_EQ(Form().lstFind->selectionModel()->selectedRows().front().row(), 0);
    EXPECT_EQ(scene_.package.Histories().FindText, QStringList{"OLD"});
    EXPECT_EQ(Form().cboFindText->itemText(0), "OLD");

    // A search without a result takes the replace mode away again, yet its text still goes to the
    // front of the history.
    Find("nothing");
    EXPECT_EQ(Results().rowCount(), 0);
    EXPECT_FALSE(Form().radgrpReplace->isEnabled());
    EXPECT_TRUE(Form().radgrpFind->isChecked());
    EXPECT_EQ(scene_.package.Histories().FindText, QStringList({"nothing", "OLD"}));
}

TEST_F(FindFormTest, HeaderClicksChooseTheColumnAndTurnTheDirection) {
    // By name: Delta (no link), Alpha and Gamma (one each), beta (three), Bookmark (one).
    Find("a", 0, 1);
    const QStringList zToA{"Gamma", "Delta", "Bookmark", "beta", "beta", "beta", "Alpha"};
    EXPECT_EQ(Column(FindColumn::Name), zToA);
    ClickHeader(1);
    EXPECT_EQ(Column(FindColumn::NodePath),
              QStringList({"Alpha", "Alpha\\beta", "Alpha\\beta", "Alpha\\beta", "Alpha\\Gamma",
                           "Bookmark", "Delta"}));
    ClickHeader(0);
    EXPECT_EQ(Column(FindColumn::Name), zToA);
    // A node without link shows no path.
    EXPECT_EQ(Results().index(1, 2).data().toString(), "");
}

TEST_F(FindFormTest, TheListsMenuSortsByKeyboardAsAHeaderClickDoes) {
    Find("a", 0, 1);
    QTableView* list = Form().lstFind;
    ASSERT_EQ(list->actions().size(), 3);
    EXPECT_EQ(list->actions()[1]->text(), "Sort by Node Path");
    // The menu key opens the menu (Shift+F10 below); Down to the second item, Enter.
    QTimer::singleShot(0, [] {
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::keyClick(list, Qt::Key_Menu);
    EXPECT_EQ(Column(FindColumn::NodePath).front(), "Alpha");
    EXPECT_EQ(list->horizontalHeader()->sortIndicatorSection(), 1);
    EXPECT_EQ(list->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);

    QTimer::singleShot(0, [] {
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);  // the first item: Sort by Node Name
    });
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(list->horizontalHeader()->sortIndicatorSection(), 0);
    EXPECT_EQ(list->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(Column(FindColumn::Name).front(), "Gamma");
}

TEST_F(FindFormTest, ReplaceModeTakesTheFindTextForPathsOnly) {
    Find("old");
    Form().radgrpReplace->setChecked(true);
    EXPECT_EQ(Form().cboReplaceText->currentText(), "old");
    EXPECT_EQ(Form().cboReplaceVal->currentText(), "");
    EXPECT_FALSE(Form().cboFindText->isEnabled());
    EXPECT_FALSE(Form().btnFind->isEnabled());
    EXPECT_TRUE(Form().btnReplaceAll->isEnabled());
    // All Name swaps the whole path, so the text to replace has no use and its box is off.
    Form().cboMatching->setCurrentIndex(1);  // All Name
    EXPECT_FALSE(Form().cboReplaceText->isEnabled());
    Form().cboMatching->setCurrentIndex(0);
    EXPECT_TRUE(Form().cboReplaceText->isEnabled());

    Form().radgrpFind->setChecked(true);
    EXPECT_TRUE(Form().cboFindText->isEnabled());
    EXPECT_FALSE(Form().btnReplace->isEnabled());
    // The find text is now meant for node names. A replacement writes link paths, so the text is
    // not carried over and the "old" from before is cleared.
    Form().cboFindArea->setCurrentIndex(1);
    Form().radgrpReplace->setChecked(true);
    EXPECT_EQ(Form().cboReplaceText->currentText(), "");
}

TEST_F(FindFormTest, ReplaceAndReplaceAllChangeTheTreeUndoablyAndShowTheNewPaths) {
    Find("old");
    Form().radgrpReplace->setChecked(true);
    Form().cboReplaceText->setEditText("C:\\OLD");
    Form().cboReplaceVal->setEditText("/new");
    const QString before = DescribeTreeWithLinks(scene_.Tree());

    QTest::mouseClick(Form().btnReplace, Qt::LeftButton);  // the first row: beta's own link
    EXPECT_EQ(Column(FindColumn::LinkPath),
              QStringList({"/new\\beta.txt", "c:\\old\\third.txt", "C:\\Old\\alpha.txt"}));
    EXPECT_EQ(scene_.Undo(), "&Undo(Replace Link Path)");
    // The callback runs once per button press and not per path: Replace All below changes two
    // paths and adds one to the count.
    EXPECT_EQ(replaced_, 1);
    EXPECT_EQ(scene_.package.Histories().ReplaceText, QStringList{"C:\\OLD"});
    EXPECT_EQ(scene_.package.Histories().ReplaceVal, QStringList{"/new"});

    // The first row already reads /new\beta.txt and no longer contains C:\OLD, so just the other
    // two change.
    QTest::mouseClick(Form().btnReplaceAll, Qt::LeftButton);
    EXPECT_EQ(Column(FindColumn::LinkPath),
              QStringList({"/new\\beta.txt", "/new\\third.txt", "/new\\alpha.txt"}));
    EXPECT_EQ(scene_.Undo(), "&Undo(Replace All Link Path)");
    EXPECT_EQ(scene_.journal.Count(), 2);
    EXPECT_EQ(replaced_, 2);
    // The first undo takes back Replace All, the second the single replacement before it.
    scene_.editor.Undo();
    scene_.editor.Undo();
    EXPECT_EQ(DescribeTreeWithLinks(scene_.Tree()), before);
    EXPECT_TRUE(person_.Texts().isEmpty());
}

// The replacements only report the rows they left alone; the window tells its person, at
// once for a single replace and once at the end of Replace All.
TEST_F(FindFormTest, RowsLeftAloneAreToldToTheWindowsPerson) {
    Find("old");
    Form().radgrpReplace->setChecked(true);
    Form().cboReplaceText->setEditText("C:\\OLD");
    Form().cboReplaceVal->setEditText("/new");
    // Beta's links, the first two rows, get other paths since the search.
    scene_.Tree().SetLinkPath(Node("Alpha\\beta"), 0, "/moved/beta.txt");
    scene_.Tree().SetLinkPath(Node("Alpha\\beta"), 2, "/moved/third.txt");
    const QString stale =
        "Cannot find Node[Alpha\\beta].Please check whether path is correct!\nThe node's link no "
        "longer has the path \"c:\\old\\beta.txt\" that the search found.";

    QTest::mouseClick(Form().btnReplace, Qt::LeftButton);
    EXPECT_EQ(person_.Texts(), QStringList{stale});
    EXPECT_EQ(person_.AllShown().front().icon, PersonInterface::Icon::Error);
    EXPECT_EQ(replaced_, 0);

    person_.ClearTexts();
    QTest::mouseClick(Form().btnReplaceAll, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form().Replacing(); }));
    EXPECT_EQ(replaced_, 1);  // Alpha's link
    ASSERT_EQ(person_.Texts().size(), 1);
    EXPECT_TRUE(person_.LastText().startsWith(stale + "\n1 more rows"))
        << person_.LastText().toStdString();
    EXPECT_EQ(person_.BusyDepth(), 0);
}

TEST_F(FindFormTest, LocateSelectsTheNodeAndLinkOrTellsWhyItCannot) {
    Find("third");
    QTest::keyClick(Form().lstFind, Qt::Key_Return);
    EXPECT_EQ(located_, "Alpha\\beta#2");
    Find("delta", 1, 1);
    emit Form().lstFind->doubleClicked(Results().index(0, 0));
    EXPECT_EQ(located_, "Delta#-1");

    Find("third");
    scene_.Tree().RemoveLink(Node("Alpha\\beta"), 1);  // the link moves up a place
    // The earlier calls had filled this; once cleared, an empty text below proves that the
    // callback did not run.
    located_.clear();
    Form().Locate(0);
    EXPECT_EQ(located_, "");
    EXPECT_EQ(person_.LastText(),
              "Cannot find Node[Alpha\\beta].Please check whether path is correct!");
}

TEST_F(FindFormTest, ALongSearchRunsInSlicesThatLetTheWindowsEventsRun) {
    AddNodes(5000);
    // With no time allowed, a slice ends after a batch of nodes, so 5000 nodes need several turns
    // of the event loop.
    Form().SetSearchSlice(std::chrono::microseconds(0));
    QSignalSpy resets(&Results(), &QAbstractItemModel::modelReset);
    bool searchingMeanwhile = false;
    bool progressShown = false;
    // Queued before the search starts, this runs when the event loop gets a turn. It sees a
    // running search only if the slices give way to other events.
    QTimer::singleShot(0, [&] {
        searchingMeanwhile = Form().Searching();
        progressShown = Form().findChild<QProgressBar*>("barSearch")->isVisible();
    });
    Find("qq", 0, 1);
    EXPECT_TRUE(Form().Searching());
    // Rows are held back until the search has ended; the model stays empty meanwhile.
    EXPECT_EQ(Results().rowCount(), 0);
    EXPECT_EQ(person_.BusyDepth(), 1);
    ASSERT_TRUE(SearchEnds());
    EXPECT_TRUE(searchingMeanwhile);
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(Results().rowCount(), 5000);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(Form().Hint(), "Find completed");
    EXPECT_EQ(person_.BusyDepth(), 0);
    EXPECT_FALSE(Form().findChild<QProgressBar*>("barSearch")->isVisible());
}

TEST_F(FindFormTest, AHeaderClickDuringASearchSortsItsRowsWhenItEnds) {
    AddNodes(5000);
    Form().SetSearchSlice(std::chrono::microseconds(0));
    Find("qq", 0, 1);
    ASSERT_TRUE(Form().Searching());
    ClickHeader(0);  // names from A to Z
    ASSERT_TRUE(SearchEnds());
    EXPECT_EQ(Column(FindColumn::Name).mid(0, 3), QStringList({"qq0", "qq1", "qq10"}));
    EXPECT_EQ(Form().lstFind->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
}

TEST_F(FindFormTest, ALongListSortsWhileTheWindowRunsAndReplaceOrHidingWaitsForIt) {
    AddNodes(40000);  // more rows than a sort within one slice takes
    Find("qq", 0, 1);
    ASSERT_TRUE(SearchEnds());
    ASSERT_EQ(Results().rowCount(), 40000);
    EXPECT_EQ(Column(FindColumn::Name).front(), "qq9999");
    Form().SetSearchSlice(std::chrono::microseconds(0));
    QSignalSpy resets(&Results(), &QAbstractItemModel::modelReset);
    ClickHeader(0);
    EXPECT_TRUE(Form().Sorting());
    EXPECT_EQ(person_.BusyDepth(), 1);
    EXPECT_EQ(resets.count(), 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form().Sorting(); }));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(person_.BusyDepth(), 0);
    EXPECT_EQ(Column(FindColumn::Name).mid(0, 3), QStringList({"qq0", "qq1", "qq10"}));

    // Replace All goes through the rows in the order the running sort gives them.
    ClickHeader(0);
    ASSERT_TRUE(Form().Sorting());
    Form().ReplaceEveryRow();
    EXPECT_FALSE(Form().Sorting());
    EXPECT_EQ(Column(FindColumn::Name).front(), "qq9999");

    // So does hiding the window, which keeps the rows and their order.
    ClickHeader(0);
    ASSERT_TRUE(Form().Sorting());
    Form().hide();
    EXPECT_FALSE(Form().Sorting());
    EXPECT_EQ(Column(FindColumn::Name).front(), "qq0");
    EXPECT_EQ(person_.BusyDepth(), 0);
}

TEST_F(FindFormTest, ALongReplaceAllRunsInSlicesAndHidingTheWindowFinishesIt) {
    for (int i = 0; i < 3000; ++i)
        AddLink(scene_.Tree().Insert(Node("Delta"), -1, QStringLiteral("qq%1").arg(i)),
                "Local OR LAN", QStringLiteral("c:\\old\\q%1.txt").arg(i));
    const QString before = DescribeTreeWithLinks(scene_.Tree());
    for (const bool hiding : {false, true}) {
        SCOPED_TRACE(hiding);
        Form().show();
        Form().radgrpFind->setChecked(true);
        Find("old");
        ASSERT_TRUE(SearchEnds());
        ASSERT_EQ(Results().rowCount(), 3003);
        Form().radgrpReplace->setChecked(true);
        Form().cboReplaceText->setEditText("C:\\OLD");
        Form().cboReplaceVal->setEditText("/new");
        Form().SetSearchSlice(std::chrono::microseconds(0));
        bool replacingMeanwhile = false;
        bool progressShown = false;
        bool closedMeanwhile = false;
        QTimer::singleShot(0, [&] {
            replacingMeanwhile = Form().Replacing();
            progressShown = Form().findChild<QProgressBar*>("barSearch")->isVisible();
            closedMeanwhile = !Form().lstFind->isEnabled() && !Form().btnReplace->isEnabled() &&
                              !Form().radgrpFind->isEnabled();
        });
        QTest::mouseClick(Form().btnReplaceAll, Qt::LeftButton);
        ASSERT_TRUE(Form().Replacing());
        EXPECT_EQ(person_.BusyDepth(), 1);
        if (hiding)
            Form().hide();
        else
            ASSERT_TRUE(QTest::qWaitFor([this] { return !Form().Replacing(); }));
        EXPECT_FALSE(Form().Replacing());
        EXPECT_EQ(person_.BusyDepth(), 0);
        if (!hiding) {
            EXPECT_TRUE(replacingMeanwhile);
            EXPECT_TRUE(progressShown);
            EXPECT_TRUE(closedMeanwhile);
            EXPECT_TRUE(Form().lstFind->isEnabled());
            EXPECT_TRUE(Form().btnReplaceAll->isEnabled());
        }
        EXPECT_FALSE(Form().findChild<QProgressBar*>("barSearch")->isVisible());
        const QStringList paths = Column(FindColumn::LinkPath);
        EXPECT_EQ(paths.filter("/new").size(), 3003);
        EXPECT_EQ(DescribeTreeWithLinks(scene_.Tree()).count("/new"), 3003);
        EXPECT_EQ(scene_.Undo(), "&Undo(Replace All Link Path)");
        EXPECT_EQ(replaced_, hiding ? 2 : 1);
        scene_.editor.Undo();
        EXPECT_EQ(DescribeTreeWithLinks(scene_.Tree()), before);
        Form().SetSearchSlice(std::chrono::milliseconds(8));
    }
}

TEST_F(FindFormTest, ANewSearchOrHidingTheWindowEndsTheRunningOne) {
    AddNodes(5000);
    Form().SetSearchSlice(std::chrono::microseconds(0));
    Find("qq", 0, 1);
    ASSERT_TRUE(Form().Searching());
    Find("alpha", 1, 1);
    ASSERT_TRUE(SearchEnds());
    EXPECT_EQ(Column(FindColumn::Name), QStringList{"Alpha"});
    EXPECT_EQ(scene_.package.Histories().FindText, QStringList({"alpha", "qq"}));

    Find("qq", 0, 1);
    ASSERT_TRUE(Form().Searching());
    Form().hide();
    EXPECT_FALSE(Form().Searching());
    EXPECT_EQ(person_.BusyDepth(), 0);
    // No slice of the search is due any more, and the events pending bring no rows.
    for (const QTimer* timer : Form().findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(timer->isActive());
    QCoreApplication::processEvents();
    EXPECT_EQ(Results().rowCount(), 0);
}

TEST_F(FindFormTest, AChangeOfTheTreeStopsARunningSearch) {
    AddNodes(5000);
    Form().SetSearchSlice(std::chrono::microseconds(0));
    Find("qq", 0, 1);
    ASSERT_TRUE(Form().Searching());
    // The 5000 nodes hang under Delta, so this takes away nodes that the scan has still to visit.
    // Rows found before the change are not shown either.
    scene_.Tree().Remove(Node("Delta"));
    ASSERT_TRUE(SearchEnds());
    EXPECT_EQ(Results().rowCount(), 0);
    EXPECT_EQ(Form().Hint(),
              "The tree changed during the search: search again to see it as it is.");
}

TEST_F(FindFormTest, OnlyTheRowsShownAskForTheirIcon) {
    AddNodes(3000);
    int asked = 0;
    Results().SetIconOf([&asked](const TNode&) {
        ++asked;
        QPixmap red(8, 8);
        red.fill(Qt::red);
        return QIcon(red);
    });
    Find("qq", 0, 1);
    ASSERT_TRUE(SearchEnds());
    ASSERT_EQ(Results().rowCount(), 3000);
    // grab paints the list at once, so the visible rows have asked for their icons before the
    // count is read.
    Form().lstFind->grab();
    EXPECT_GT(asked, 0);
    EXPECT_LT(asked, 100);
    // Icons are made on demand: the last row, far below the painted ones, gives one when asked.
    // The node path column has none.
    EXPECT_FALSE(Results().index(2999, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(Results().index(0, 1).data(Qt::DecorationRole).isValid());
}

// Tab walks each mode's fields in the order they are filled, each before its button, so
// what is typed after a Tab lands in the next field.
TEST_F(FindFormTest, TabWalksTheFieldsInTheOrderTheyAreFilled) {
    Find("old");
    Form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    const auto walk = [](QWidget* from, const std::vector<QWidget*>& expected) {
        from->setFocus();
        ASSERT_TRUE(from->hasFocus());
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_TRUE(next->hasFocus())
                << next->objectName().toStdString() << " after Tab, not "
                << QApplication::focusWidget()->objectName().toStdString();
        }
    };
    Form().radgrpFind->setChecked(true);
    walk(Form().cboFindText, {Form().cboFindArea, Form().btnFind});
    Form().radgrpReplace->setChecked(true);
    ASSERT_TRUE(Form().cboReplaceText->hasFocus());
    walk(Form().cboReplaceText, {Form().cboReplaceVal, Form().btnReplace, Form().btnReplaceAll});
    Form().cboReplaceText->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "/new");
    EXPECT_EQ(Form().cboReplaceVal->currentText(), "/new");
}

}  // namespace
}  // namespace tavlo::test
