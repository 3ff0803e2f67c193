#pragma once

#include <QKeyEvent>

namespace tavlo {

// Return on the main keyboard or Enter on the keypad going down.
inline bool IsEnterKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace tavlo
