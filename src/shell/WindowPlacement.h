#pragma once

class QWidget;

namespace tavlo {

// Moves a top-level window to the middle of the screen it is on; call it once the
// window has its size, for example when it is shown.
void CentreOnScreen(QWidget* window);

}  // namespace tavlo
