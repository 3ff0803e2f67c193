/*
 * Checks that the bundled SVG icons can be seen on light and dark backgrounds, that CommandIcon
 * falls back to them when the desktop theme has no icon of that name, and that the main window's
 * commands carry icons. Legibility is measured on rendered pixels: ShareStandingOut compares the
 * solid ones with a background through Contrast. The last test looks up actions by name in a
 * window from the shared fixture.
 */
#include "shell/ui/CommandIcon.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QStyle>
#include <QToolBar>

#include "shell/MainWindowFixture.h"
#include "shell/ShellTestSupport.h"

namespace tavlo {
namespace {

using test::Contrast;

// The share of an icon's drawn pixels that stand out from the background.
double ShareStandingOut(const QImage& icon, const QColor& background) {
    // Counts over the whole image: with 300 drawn pixels, 180 of them standing out, the result is
    // 0.6, which just passes the test below.
    int drawn = 0, standing = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            const QColor pixel = icon.pixelColor(x, y);
            // Clear and half-clear pixels, such as smoothed edges, are left out: they mix with the
            // background and their own colour says little about what is seen.
            if (pixel.alpha() < 200) continue;
            ++drawn;
            if (Contrast(pixel, background) >= 1.8) ++standing;
        }
    // An icon with no solid pixel gives 0 instead of a division by zero, and so fails the test as
    // unreadable.
    return drawn ? double(standing) / drawn : 0.0;
}

TEST(CommandIcon, EveryBundledIconReadsOnLightAndDarkBackgrounds) {
    const QStringList names = QDir(QStringLiteral(":/icons")).entryList({"*.svg"});
    // Without a lower bound an empty resource folder would skip the loop and the test would pass
    // having checked nothing.
    ASSERT_GE(names.size(), 15);
    for (const QString& name : names) {
        const QImage icon = QIcon(QStringLiteral(":/icons/") + name).pixmap(32, 32).toImage();
        ASSERT_FALSE(icon.isNull()) << name.toStdString();
        // Two light and two dark backgrounds. An icon in a single very dark or very light colour
        // would fail on one of the pairs.
        for (const QColor background : {QColor(Qt::white), QColor(0xef, 0xef, 0xef),
                                        QColor(0x35, 0x35, 0x35), QColor(0x1e, 0x1e, 0x1e)})
            EXPECT_GE(ShareStandingOut(icon, background), 0.6)
                << name.toStdString() << " on " << background.name().toStdString();
    }
}

TEST(CommandIcon, ANameTheThemeLacksGivesTheBundledPicture) {
    const QIcon icon = CommandIcon(QStringLiteral("go-up"));
    ASSERT_FALSE(icon.isNull());
    if (QIcon::hasThemeIcon(QStringLiteral("go-up"))) GTEST_SKIP() << "the theme has its own";
    // Compares pixels because the two icons are loaded separately, and their cache keys would
    // differ even for the same picture.
    EXPECT_EQ(icon.pixmap(16, 16).toImage(),
              QIcon(QStringLiteral(":/icons/go-up.svg")).pixmap(16, 16).toImage());
}

using CommandIconsOfTheWindow = test::MainWindowFixture;

// The names are those the window gives its actions, so renaming an action means changing this list
// as well.
TEST_F(CommandIconsOfTheWindow, ToolButtonsAndMenuCommandsCarryIcons) {
    for (const char* name : {"ToolBtnUp",
                             "ToolBtnExpand",
                             "ToolBtnCollapse",
                             "ToolBtnRun",
                             "mnuOpenParentFolder",
                             "mnuNew",
                             "mnuOpen",
                             "mnuSave",
                             "mnuSaveAs",
                             "mnuSetPassword",
                             "mnuOptions",
                             "mnuExit",
                             "mnuRun",
                             "mnuExpand",
                             "mnuCollapse",
                             "mnuTavloHelp",
                             "mnuAbout",
                             "popMnuBtnRun",
                             "popMnulstOpenParentFolder",
                             "mnuUndo",
                             "mnuRedo",
                             "mnuNewRootNode",
                             "mnuNewChildNode",
                             "mnuCut",
                             "mnuCopy",
                             "mnuPaste",
                             "mnuLinkNode",
                             "mnuDelete",
                             "mnuRename",
                             "MnuEmptyRecycle",
                             "ToolBtnLinkNode",
                             "ToolBtnUndo",
                             "ToolBtnRedo"})
        EXPECT_FALSE(Action(name)->icon().isNull()) << name;
    // A submenu carries its icon on the QMenu, so it is looked up as a menu and not as an action.
    EXPECT_FALSE(Part<QMenu>("mnuReopen")->icon().isNull());

    // Collapse no longer shows the tool bar's overflow glyph.
    const QImage overflow = QApplication::style()
                                ->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)
                                .pixmap(16, 16)
                                .toImage();
    // Both pictures are taken at 16 by 16; images of different sizes would count as unequal
    // whatever they showed.
    EXPECT_NE(Action("ToolBtnCollapse")->icon().pixmap(16, 16).toImage(), overflow);
}

}  // namespace
}  // namespace tavlo
