// What the person sees of the window around its commands: the find window after another
// package came in, the caption of a new package, the hint panel after a menu, the Lay
// window's frame.
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

#include "MainWindowFixture.h"
#include "editing/ui/LaynodeWindow.h"
#include "find/ui/FindResultModel.h"
#include "find/ui/Findform.h"
#include "shell/MainFind.h"
#include "shell/MainLaying.h"

namespace tavlo::test {
namespace {

class MainLookTest : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        Controller();
        ASSERT_TRUE(places_.isValid());
        films_ = places_.filePath(QStringLiteral("films"));
        songs_ = places_.filePath(QStringLiteral("songs"));
        ASSERT_TRUE(WritePackage(films_, {QStringLiteral("Films")}));
        ASSERT_TRUE(WritePackage(songs_, {QStringLiteral("Songs")}));
        Show();
        ASSERT_TRUE(Controller().Packages().Open(films_));
    }
    TfrmFind& FindWindow() const { return window_->Find().FindWindow(); }
    // Shows the find window as the Find command does, runs the steps in it and closes it.
    void InFindWindow(const std::function<void(TfrmFind& form)>& steps) {
        window_->Find().SetModalRunner([&steps](QDialog& dialog) {
            dialog.show();
            steps(static_cast<TfrmFind&>(dialog));
            dialog.hide();
            return 0;
        });
        Action("mnuFind")->trigger();
    }

    QTemporaryDir places_;
    QString films_;
    QString songs_;
};

// A search left the window in replace mode with its texts; the package then changed.
TEST_F(MainLookTest, AnotherPackageOrANewOneEmptiesTheFindWindow) {
    for (const auto& replace : std::vector<std::function<void()>>{
             [this] { ASSERT_TRUE(Controller().Packages().Open(songs_)); },
             [this] { Controller().Packages().New(); }}) {
        InFindWindow([](TfrmFind& form) {
            form.cboFindArea->setCurrentIndex(1);  // Node Name
            form.cboFindText->setEditText(QStringLiteral("i"));
            form.Search();
            ASSERT_GT(form.Results().rowCount(), 0);
            form.radgrpReplace->setChecked(true);
            form.cboReplaceText->setEditText(QStringLiteral("lm"));
            form.cboReplaceVal->setEditText(QStringLiteral("x"));
        });
        replace();
        InFindWindow([](TfrmFind& form) {
            EXPECT_EQ(form.Results().rowCount(), 0);
            for (QComboBox* box : {form.cboFindText, form.cboReplaceText, form.cboReplaceVal})
                EXPECT_EQ(box->currentText(), QString()) << box->objectName().toStdString();
            EXPECT_TRUE(form.radgrpFind->isChecked());
            EXPECT_FALSE(form.radgrpReplace->isEnabled());
            EXPECT_FALSE(form.btnReplace->isEnabled());
            EXPECT_FALSE(form.btnReplaceAll->isEnabled());
            EXPECT_TRUE(form.cboFindText->isEnabled());
        });
        ASSERT_TRUE(Controller().Packages().Open(films_));
    }
}

TEST_F(MainLookTest, ANewPackageIsCaptionedAsOneWithoutAFolder) {
    EXPECT_EQ(window_->windowTitle(), "Tavlo 1.2-[" + films_ + "]");
    Controller().Packages().New();
    EXPECT_EQ(window_->windowTitle(), "Tavlo 1.2 - New package");
    ASSERT_TRUE(Controller().Packages().Open(songs_));
    EXPECT_EQ(window_->windowTitle(), "Tavlo 1.2-[" + songs_ + "]");
}

// The menu item's hint stays while the menu is open, also between two items; closing the
// menu takes it away.
TEST_F(MainLookTest, AMenuItemsHintGoesWhenTheMenuCloses) {
    auto* file = Part<QMenu>("mnuFile");
    window_->menuBar()->setActiveAction(file->menuAction());
    ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }));
    QAction* exit = Action("mnuExit");
    file->setActiveAction(exit);
    EXPECT_EQ(window_->Hint(), exit->statusTip());
    ASSERT_FALSE(exit->statusTip().isEmpty());
    file->setActiveAction(nullptr);
    EXPECT_EQ(window_->Hint(), exit->statusTip());
    file->setActiveAction(exit);
    QTest::keyClick(file, Qt::Key_Escape);
    QTest::keyClick(window_->menuBar(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([file] { return !file->isVisible(); }));
    EXPECT_EQ(window_->Hint(), QString());
}

// A close box only, and room in its frame for its own title beside it.
TEST_F(MainLookTest, TheLayWindowOffersOnlyACloseBoxAndItsTitleFits) {
    TfrmLayNode& lay = window_->Laying().LayWindow();
    window_->SelectNode(Tree().FirstRoot());
    Action("mnuLayNode")->trigger();
    ASSERT_TRUE(lay.isVisible());
    const Qt::WindowFlags flags = lay.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinMaxButtonsHint);
    // The frame's title bar holds the window's icon and the title beside the boxes, also
    // those a window manager adds on its own (minimise, maximise), each about as wide as
    // the bar is high, and its margins.
    const int box = lay.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &lay);
    const int title = lay.fontMetrics().horizontalAdvance(lay.windowTitle());
    EXPECT_GE(lay.width(), title + 5 * box) << lay.width() << " for a bar " << box << " high";
    EXPECT_EQ(lay.minimumSize(), lay.maximumSize());
    // The arrows stay a cross in the middle.
    EXPECT_EQ(lay.spdBtnUp->geometry().center().x(), lay.spdBtnDown->geometry().center().x());
    EXPECT_NEAR(lay.spdBtnUp->geometry().center().x(), lay.width() / 2, 2);
}

}  // namespace
}  // namespace tavlo::test
