#pragma once

#include <QSize>

class QAction;
class QWidget;

namespace tavlo {

// The two display modes of the main window. Full mode shows the tree and the right pane;
// simple mode only the tree, in a window half as wide. Both take their size from the
// window's size when it was created; nothing of it is stored.
class TInterfaceMode {
  public:
    // Remembers the window's present size as the full-mode size.
    TInterfaceMode(QWidget& window, QWidget& rightPane, QAction& menuItem);

    bool IsSimple() const { return simple_; }
    QSize FullSize() const { return fullSize_; }
    void Toggle();
    // Takes the full-mode size and the mode the window had when it last closed.
    void Restore(QSize fullSize, bool simple);

  private:
    QWidget& window_;
    QWidget& rightPane_;
    QAction& menuItem_;
    QSize fullSize_;
    bool simple_ = false;
};

}  // namespace tavlo
