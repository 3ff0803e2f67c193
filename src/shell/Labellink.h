#pragma once

#include <QLabel>
#include <QString>

#include "shell/UrlOpener.h"

namespace tavlo {

// A label that shows an address and opens it when clicked: blue with the hand cursor,
// red while the mouse is over it (both lighter on a dark background).
class TQvLabelLink : public QLabel {
    Q_OBJECT

  public:
    static inline const QColor kIdleColor = Qt::blue;
    static inline const QColor kHoverColor = Qt::red;

    explicit TQvLabelLink(const QString& address, QWidget* parent = nullptr,
                          UrlOpener opener = DesktopUrlOpener());

    QString Address() const { return address_; }
    // The colour the address is drawn in now.
    QColor Color() const;

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void SetColor(const QColor& color);

    QString address_;
    UrlOpener opener_;
};

}  // namespace tavlo
