/*
 * Hides the visible stay-on-top windows on construction and shows those still alive on
 * destruction; windows already hidden are not listed, so they stay hidden.
 */
#include "shell/OnTopWindowsAside.h"

#include <QApplication>

namespace tavlo {

OnTopWindowsAside::OnTopWindowsAside() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !(window->windowFlags() & Qt::WindowStaysOnTopHint)) continue;
        window->hide();
        hidden_ << window;
    }
}

OnTopWindowsAside::~OnTopWindowsAside() {
    for (const QPointer<QWidget>& window : hidden_)
        if (window) window->show();
}

}  // namespace tavlo
