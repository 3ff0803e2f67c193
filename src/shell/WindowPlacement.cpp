#include "shell/WindowPlacement.h"

#include <QScreen>
#include <QWidget>

namespace tavlo {

void CentreOnScreen(QWidget* window) {
    if (const QScreen* shown = window->screen())
        window->move(shown->availableGeometry().center() - window->rect().center());
}

}  // namespace tavlo
