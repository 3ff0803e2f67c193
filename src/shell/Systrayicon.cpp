#include "shell/Systrayicon.h"

#include <QAction>
#include <QMenu>

#include "shell/Product.h"

namespace tavlo {

bool IsTrayAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

TQvTrayIcon::TQvTrayIcon(const QIcon& icon, const QString& tip, QObject* parent)
    : QObject(parent),
      icon_(new QSystemTrayIcon(icon, this)),
      popMnulTray_(new QMenu),
      popMnuBtnShowMainForm_(popMnulTray_->addAction(QStringLiteral("Show ") + kProductName)),
      popMnuBtnExit_(popMnulTray_->addAction(QStringLiteral("E&xit"))) {
    connect(popMnuBtnShowMainForm_, &QAction::triggered, this, &TQvTrayIcon::ShowRequested);
    connect(popMnuBtnExit_, &QAction::triggered, this, &TQvTrayIcon::ExitRequested);
    connect(icon_, &QSystemTrayIcon::activated, this, &TQvTrayIcon::Activated);
    SetTip(tip);
    // Without a notification area the program simply runs on without its icon.
    EnsureShown();
}

// The menu is a widget and so has no QObject parent to free it.
TQvTrayIcon::~TQvTrayIcon() {
    icon_->setContextMenu(nullptr);
    delete popMnulTray_;
}

bool TQvTrayIcon::EnsureShown() {
    if (!icon_->isVisible() && IsTrayAvailable()) icon_->show();
    return icon_->isVisible();
}

void TQvTrayIcon::SetTip(const QString& tip) {
    icon_->setToolTip(tip.left(kMaxTipLength));
}

QString TQvTrayIcon::Tip() const {
    return icon_->toolTip();
}

void TQvTrayIcon::SetStartupComplete() {
    startupComplete_ = true;
    // Attached only now, so that a right click during start-up pops nothing up.
    icon_->setContextMenu(popMnulTray_);
}

void TQvTrayIcon::Activated(QSystemTrayIcon::ActivationReason reason) {
    if (!startupComplete_) return;
    // A right click pops the menu up by itself; the others leave the window alone.
    if (reason == QSystemTrayIcon::Trigger) emit ShowRequested();
}

}  // namespace tavlo
