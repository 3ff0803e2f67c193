#include "shell/Labellink.h"

#include <QMouseEvent>

namespace tavlo {

TQvLabelLink::TQvLabelLink(const QString& address, QWidget* parent, UrlOpener opener)
    : QLabel(address, parent), address_(address), opener_(std::move(opener)) {
    // The address is shown as it is, never read as markup.
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    SetColor(kIdleColor);
}

QColor TQvLabelLink::Color() const {
    return palette().color(QPalette::WindowText);
}

void TQvLabelLink::SetColor(const QColor& color) {
    QPalette colored = palette();
    // Pure blue is lost on a dark background; halfway to white it reads there.
    const bool dark = colored.color(QPalette::Window).lightness() < 128;
    colored.setColor(
        QPalette::WindowText,
        dark ? QColor((color.red() + 255) / 2, (color.green() + 255) / 2, (color.blue() + 255) / 2)
             : color);
    setPalette(colored);
}

void TQvLabelLink::enterEvent(QEnterEvent* event) {
    SetColor(kHoverColor);
    QLabel::enterEvent(event);
}

void TQvLabelLink::leaveEvent(QEvent* event) {
    SetColor(kIdleColor);
    QLabel::leaveEvent(event);
}

void TQvLabelLink::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    // An address without a scheme ("www.…") opens as a web address.
    opener_(QUrl::fromUserInput(address_));
}

}  // namespace tavlo
