/*
 * Checks that a main window's placement survives from one start to the next, and that a bad file
 * leaves the defaults in place. The first tests call ReadPlacement and WritePlacement directly on
 * an ini file in a temporary folder. Those with the fixture go through the real window, which
 * takes up the file in KeepPlacementIn and stores its placement when it closes. A read gives a
 * whole placement or none, so one bad key drops the good ones too.
 */
#include "shell/WindowPlacement.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>

#include "MainWindowFixture.h"

namespace tavlo {
namespace {

// A short write counts as a failure, and the file is closed on return, so a reader opened next
// sees the whole text.
bool WriteText(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

TEST(WindowPlacementFile, DamagedOrOffScreenPlacementsAreNotUsed) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("window.ini"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::right() is left + width - 1, so on a primary screen 800 wide from 0 the x position is
    // 799 + 50 = 849, beyond its right edge.
    const QByteArray offScreen =
        QStringLiteral("%1,%2").arg(screen.right() + 50).arg(screen.bottom() + 50).toLatin1();
    const QByteArray good =
        "[MainWindow]\nPosition=10,20\nSize=640,480\nMaximized=0\nSimpleMode=1\n"
        "RightPaneShare=400\nRightPaneSplit=\n";
    // The cases made with replace() change one key of the good text, so a refusal can come only
    // from that key.
    const struct {
        const char* what;
        QByteArray text;
        bool used;
    } cases[] = {
        {"as written", good, true},
        {"binary junk", QByteArray("\x00\xff\x13garbage", 10), false},
        {"empty", "", false},
        {"no size", "[MainWindow]\nPosition=10,20\nMaximized=0\nSimpleMode=0\nRightPaneShare=0\n",
         false},
        {"size not numbers", QByteArray(good).replace("640,480", "wide,tall"), false},
        {"size too small", QByteArray(good).replace("640,480", "3,2"), false},
        {"flag not 0 or 1", QByteArray(good).replace("SimpleMode=1", "SimpleMode=yes"), false},
        {"share out of range", QByteArray(good).replace("=400", "=1500"), false},
        {"off every screen", QByteArray(good).replace("10,20", offScreen), false},
        {"title bar above the screen", QByteArray(good).replace("10,20", "10,-400"), false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteText(file, c.text)) << c.what;
        EXPECT_EQ(ReadPlacement(file).has_value(), c.used) << c.what;
    }
    EXPECT_FALSE(ReadPlacement(folder.filePath(QStringLiteral("missing.ini"))).has_value());
}

TEST(WindowPlacementFile, WritingMakesTheFolderAndKeepsOtherKeys) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("config/Tavlo/window.ini"));
    WindowPlacement placement;
    placement.position = {15, 25};
    placement.fullSize = {700, 500};
    placement.maximized = true;
    placement.rightPanePermille = 333;
    placement.rightPaneSplit = QByteArray("\x01\x02\x03", 3);
    ASSERT_TRUE(WritePlacement(file, placement));
    // The lambda reads and closes the file before WriteText opens it, which matters because
    // opening with WriteOnly empties it. The foreign group goes in front of the saved one.
    ASSERT_TRUE(WriteText(
        file, "[Later]\nKey=kept\n" + [&] {
            QFile in(file);
            in.open(QIODevice::ReadOnly);
            return in.readAll();
        }()));
    placement.simpleMode = true;
    ASSERT_TRUE(WritePlacement(file, placement));

    const std::optional<WindowPlacement> read = ReadPlacement(file);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->position, QPoint(15, 25));
    EXPECT_EQ(read->fullSize, QSize(700, 500));
    EXPECT_TRUE(read->maximized);
    EXPECT_TRUE(read->simpleMode);
    EXPECT_EQ(read->rightPanePermille, 333);
    EXPECT_EQ(read->rightPaneSplit, placement.rightPaneSplit);
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_TRUE(in.readAll().contains("Key=kept"));
}

class WindowPlacementTest : public test::MainWindowFixture {
  protected:
    QString File() const { return settings_.filePath(QStringLiteral("Tavlo/window.ini")); }
    // The window closes for good, as at exit, and a new one starts from the file.
    void Restart() {
        // make_unique builds the new window before the assignment destroys the old one, so both
        // exist for a moment. KeepPlacementIn comes last, when the old window is gone and its
        // placement has been stored.
        window_->RequestExit();
        window_ = std::make_unique<TfrmMain>(package_, person_);
        window_->SetTrayCheck([] { return true; });
        window_->KeepPlacementIn(File());
    }
    QSplitter* RightSplit() const { return Part<QSplitter>("splitDescriptionLinks"); }

    QTemporaryDir settings_;
};

TEST_F(WindowPlacementTest, SizeModeAndSplittersComeBackAtTheNextStart) {
    window_->KeepPlacementIn(File());
    EXPECT_EQ(window_->size(), QSize(800, 560));  // nothing saved yet: the default
    window_->move(30, 40);
    window_->resize(720, 520);
    Show();
    RightSplit()->setSizes({100, 250});
    const QByteArray split = RightSplit()->saveState();
    // The position is later compared with what the window itself reports, not with 30,40, since
    // the platform may place a window elsewhere.
    const WindowPlacement before = window_->Placement();

    Restart();
    const WindowPlacement after = window_->Placement();
    EXPECT_EQ(after.position, before.position);
    EXPECT_EQ(after.fullSize, QSize(720, 520));
    EXPECT_FALSE(after.simpleMode);
    EXPECT_EQ(RightSplit()->saveState(), split);
    EXPECT_EQ(window_->size(), QSize(720, 520));

    // Simple mode comes back as simple mode, and full mode then has the full size again.
    window_->findChild<QAction*>(QStringLiteral("mnuDisplayModel"))->trigger();
    Restart();
    EXPECT_TRUE(window_->Placement().simpleMode);
    // Simple mode takes half the full width plus 20 and keeps the height: 720 / 2 + 20 = 380.
    EXPECT_EQ(window_->size(), QSize(720 / 2 + 20, 520));
    window_->findChild<QAction*>(QStringLiteral("mnuDisplayModel"))->trigger();
    // The window was closed at 380 wide, so 720 can come only from the full size kept in the file.
    EXPECT_EQ(window_->size(), QSize(720, 520));
}

TEST_F(WindowPlacementTest, TheRightPaneKeepsTheShareThePersonGaveIt) {
    WindowPlacement placement;
    placement.position = {0, 0};
    placement.fullSize = {700, 500};
    placement.rightPanePermille = 300;
    ASSERT_TRUE(WritePlacement(File(), placement));
    window_->KeepPlacementIn(File());
    Show();
    window_->resize(760, 500);
    ASSERT_TRUE(test::RunEventsUntil([&] { return window_->width() == 760; }));
    const QList<int> sizes = Part<QSplitter>("Splitter1")->sizes();
    ASSERT_EQ(sizes.size(), 2);
    // The share is in thousandths of both panes together: sizes of 530 and 226 give 226000 / 756 =
    // 298.9. The margin of 10 allows for whole pixels.
    EXPECT_NEAR(sizes[1] * 1000.0 / (sizes[0] + sizes[1]), 300, 10);
}

TEST_F(WindowPlacementTest, ADamagedFileLeavesTheDefaultPlacement) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(File()).absolutePath()));
    ASSERT_TRUE(WriteText(File(), "[MainWindow]\nSize=-5,99999\n"));
    window_->KeepPlacementIn(File());
    EXPECT_EQ(window_->size(), QSize(800, 560));
    EXPECT_FALSE(window_->Placement().simpleMode);
    // Closing replaces the damaged file with a good one.
    Restart();
    EXPECT_TRUE(ReadPlacement(File()).has_value());
}

}  // namespace
}  // namespace tavlo
