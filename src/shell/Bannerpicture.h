#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <optional>

class QAction;

namespace tavlo {

class PersonInterface;

// Asks for a bitmap for the banners and loads it. Nothing when the person cancels or
// names a file that does not exist; a file that is no picture is reported and gives
// nothing, so the banners stay as they were.
std::optional<QPixmap> ChooseBannerPicture(PersonInterface& person);

// A picture strip across the top of a pane or dialog; other widgets may sit on it. It
// shows the built-in picture until another one is set. The choice is not stored.
class TQvBannerPicture : public QWidget {
    Q_OBJECT

  public:
    explicit TQvBannerPicture(QWidget* parent = nullptr) : QWidget(parent) {}

    void SetPicture(const QPixmap& picture);
    // The picture set last; null while the built-in one shows.
    QPixmap Picture() const { return picture_; }

    // Adds the pop-up menu with "Import picture", which reports the picture the person
    // chose.
    void EnableImport(PersonInterface& person);
    // The "Import picture" item; null until EnableImport.
    QAction* ImportAction() const { return popMnuBtnGetImageFromFiles_; }

  signals:
    // The person imported a picture; the owner shows it on every banner.
    void PictureImported(const QPixmap& picture);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap picture_;
    QAction* popMnuBtnGetImageFromFiles_ = nullptr;
};

// The built-in banner with the program's icon on it, as the about box and the splash
// window show it across their tops.
TQvBannerPicture* MakeProductBanner(QWidget* parent);

}  // namespace tavlo
