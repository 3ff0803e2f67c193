/*
 * Covers the way of a banner picture from a file to the strip. ChooseBannerPicture asks the person
 * for a bitmap and returns a pixmap, or nothing if the choice is cancelled or cannot be loaded.
 * TQvBannerPicture offers the choice from its context menu but only emits PictureImported with the
 * result; its owner has to call SetPicture before the strip shows it.
 */
#include "shell/Bannerpicture.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

class BannerPictureTest : public ::testing::Test {
  protected:
    // A bitmap of one colour in the temporary folder.
    QString MakeBitmap(const QString& name, QColor color, QSize size = {16, 8}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = folder_.filePath(name);
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }
    QString MakeFile(const QString& name, const QByteArray& content) {
        const QString path = folder_.filePath(name);
        // The destructor of QFile closes the file on return, so the content is on disk before the
        // path is used.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QTemporaryDir folder_;
    test::ScriptedPerson person_;
};

TEST_F(BannerPictureTest, AsksForABitmapAndLoadsIt) {
    person_.AnswerFile(MakeBitmap("banner.bmp", Qt::green, {40, 10}));
    const auto picture = ChooseBannerPicture(person_);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->size(), QSize(40, 10));
    ASSERT_EQ(person_.AllShown().size(), 1u);
    EXPECT_EQ(person_.LastText(), "Please select *.bmp format picture");
}

TEST_F(BannerPictureTest, CancelOrAMissingFileGivesNothingQuietly) {
    EXPECT_FALSE(ChooseBannerPicture(person_).has_value());
    person_.AnswerFile(folder_.filePath("gone.bmp"));
    EXPECT_FALSE(ChooseBannerPicture(person_).has_value());
    // Only the two dialogs, no message.
    EXPECT_EQ(person_.AllShown().size(), 2u);
}

TEST_F(BannerPictureTest, FileThatIsNoPictureIsReported) {
    // The name and the leading BM look like a bitmap, so it is the decoding that fails.
    const QString path = MakeFile("broken.bmp", "BM this is not a bitmap");
    person_.AnswerFile(path);
    EXPECT_FALSE(ChooseBannerPicture(person_).has_value());
    ASSERT_EQ(person_.AllShown().size(), 2u);
    EXPECT_EQ(person_.LastText(),
              "Cannot load picture[" + path + "].Please check whether it is a bitmap file!");
    EXPECT_EQ(person_.AllShown().back().icon, PersonInterface::Icon::Error);
}

TEST_F(BannerPictureTest, ImportReportsThePictureAndLeavesTheBannersToTheOwner) {
    TQvBannerPicture banner;
    EXPECT_EQ(banner.ImportAction(), nullptr);
    banner.EnableImport(person_);
    ASSERT_NE(banner.ImportAction(), nullptr);
    EXPECT_EQ(banner.ImportAction()->text(), "Import picture");
    // With this policy Qt builds the context menu from the widget's own actions, so the import
    // action has to be among them.
    EXPECT_EQ(banner.contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_EQ(banner.actions().size(), 1);

    QSignalSpy imported(&banner, &TQvBannerPicture::PictureImported);
    banner.ImportAction()->trigger();  // cancelled
    EXPECT_EQ(imported.count(), 0);
    person_.AnswerFile(MakeBitmap("banner.bmp", Qt::green, {40, 10}));
    banner.ImportAction()->trigger();
    ASSERT_EQ(imported.count(), 1);
    EXPECT_EQ(imported[0][0].value<QPixmap>().size(), QSize(40, 10));
    EXPECT_TRUE(banner.Picture().isNull());
}

TEST_F(BannerPictureTest, ShowsTheSetPictureOverTheWholeStrip) {
    TQvBannerPicture banner;
    banner.resize(120, 24);
    const QImage builtIn = banner.grab().toImage();
    EXPECT_NE(builtIn.pixelColor(0, 0), QColor(Qt::red));

    // At its own size the 4 by 4 picture would reach only from (0,0) to (3,3) if drawn at the top
    // left, and leave the other corners of the 120 by 24 strip uncovered. Four red corners mean it
    // was not drawn that way.
    QPixmap red(4, 4);
    red.fill(Qt::red);
    banner.SetPicture(red);
    const QImage shown = banner.grab().toImage();
    for (const QPoint corner : {QPoint(0, 0), QPoint(119, 0), QPoint(0, 23), QPoint(119, 23)})
        EXPECT_EQ(shown.pixelColor(corner), QColor(Qt::red)) << corner.x() << "," << corner.y();
}

}  // namespace
}  // namespace tavlo
