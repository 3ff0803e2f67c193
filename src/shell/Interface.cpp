/*
 * Switches the window between its two modes, keeping the pane, the window size and the menu text
 * in step. The menu item names the mode a click leads to, not the present one.
 */
#include "shell/Interface.h"

#include <QAction>
#include <QWidget>

namespace tavlo {

namespace {

const QString kToSimple = QStringLiteral("Simple model");
const QString kToFull = QStringLiteral("Full mode");

}  // namespace

TInterfaceMode::TInterfaceMode(QWidget& window, QWidget& rightPane, QAction& menuItem)
    : window_(window), rightPane_(rightPane), menuItem_(menuItem), fullSize_(window.size()) {
    menuItem_.setText(kToSimple);
}

void TInterfaceMode::Toggle() {
    simple_ = !simple_;
    // The splitter's handle goes with the pane it separates.
    rightPane_.setVisible(!simple_);
    // A full width of 1000 gives 1000 / 2 + 20 = 520 in simple mode; the height stays that of
    // fullSize_.
    window_.resize(simple_ ? fullSize_.width() / 2 + 20 : fullSize_.width(), fullSize_.height());
    menuItem_.setText(simple_ ? kToFull : kToSimple);
}

void TInterfaceMode::Restore(QSize fullSize, bool simple) {
    // Set before Toggle, which computes the new window size from it.
    fullSize_ = fullSize;
    if (simple != simple_)
        Toggle();
    else
        window_.resize(fullSize_);
}

}  // namespace tavlo
