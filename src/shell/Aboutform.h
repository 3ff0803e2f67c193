#pragma once

#include <QDialog>

#include "shell/UrlOpener.h"

namespace tavlo {

class TQvLabelLink;

// The about box: banner, product title, the address label, the legal notice and OK.
// Fixed size, on top, centred on its owner.
class TfrmAbout : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmAbout(QWidget* owner = nullptr, UrlOpener opener = DesktopUrlOpener());

    TQvLabelLink* AddressLabel() const { return lblAddress_; }

  private:
    TQvLabelLink* lblAddress_;
};

// Shows the about box modally over the owner and frees it when it closes.
void ShowAbout(QWidget* owner, UrlOpener opener = DesktopUrlOpener());

}  // namespace tavlo
