#include "shell/Bannerpicture.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

#include "common/PersonInterface.h"
#include "shell/Product.h"

namespace tavlo {

namespace {

// The height is the icon's 48 pixels plus the layout's margins of 4 above and 4 below.
constexpr int kProductBannerHeight = 56;
constexpr int kProductIconSize = 48;

}  // namespace

std::optional<QPixmap> ChooseBannerPicture(PersonInterface& person) {
    const QString file = person.ChooseFile(QStringLiteral("Please select *.bmp format picture"),
                                           QString(), QStringLiteral("BMP files (*.bmp *.BMP)"));
    if (file.isEmpty() || !QFileInfo(file).isFile()) return std::nullopt;
    QPixmap picture;
    if (!picture.load(file)) {
        person.Tell(QStringLiteral("Cannot load picture") + u'[' + file + u']' +
                        QStringLiteral(".Please check whether it is a bitmap file!"),
                    PersonInterface::Icon::Error);
        return std::nullopt;
    }
    return picture;
}

void TQvBannerPicture::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void TQvBannerPicture::EnableImport(PersonInterface& person) {
    if (popMnuBtnGetImageFromFiles_) return;
    popMnuBtnGetImageFromFiles_ = new QAction(QStringLiteral("Import picture"), this);
    addAction(popMnuBtnGetImageFromFiles_);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(popMnuBtnGetImageFromFiles_, &QAction::triggered, this, [this, &person] {
        if (const auto picture = ChooseBannerPicture(person)) emit PictureImported(*picture);
    });
}

void TQvBannerPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!picture_.isNull()) {
        // The picture is stretched to fill the strip without keeping its proportions: 400 by 100
        // on a strip of 800 by 56 is doubled in width and flattened in height.
        painter.drawPixmap(rect(), picture_);
        return;
    }
    QLinearGradient builtIn(rect().topLeft(), rect().topRight());
    builtIn.setColorAt(0, QColor(0x2f, 0x5d, 0x8a));
    builtIn.setColorAt(1, QColor(0xc9, 0xdc, 0xee));
    painter.fillRect(rect(), builtIn);
}

TQvBannerPicture* MakeProductBanner(QWidget* parent) {
    auto* banner = new TQvBannerPicture(parent);
    banner->setFixedHeight(kProductBannerHeight);
    auto* layout = new QHBoxLayout(banner);
    layout->setContentsMargins(8, 4, 8, 4);
    auto* icon = new QLabel(banner);
    icon->setPixmap(ProgramIcon().pixmap(kProductIconSize, kProductIconSize));
    layout->addWidget(icon);
    // Takes up the spare width, so the icon stays at the start of the strip.
    layout->addStretch();
    return banner;
}

}  // namespace tavlo
