#pragma once

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

class QRect;
class QWidget;

namespace tavlo {

// Where the main window was and how it was laid out when it last closed. It belongs to
// the person, not to a package, so it lives in the person's own configuration folder.
struct WindowPlacement {
    QPoint position;  // of the frame
    QSize fullSize;   // the window's size in full mode
    bool maximized = false;
    bool simpleMode = false;
    int rightPanePermille = 0;  // the right pane's share of the width; 0 for half
    QByteArray rightPaneSplit;  // the right pane's splitter state; empty for the default
};

// The placement file in the person's configuration folder.
QString DefaultPlacementFilePath();

// The saved placement; none when the file is missing or damaged, or when it would put
// the window where no screen shows it.
std::optional<WindowPlacement> ReadPlacement(const QString& file);
// Writes the placement atomically, making the folder when it is missing.
bool WritePlacement(const QString& file, const WindowPlacement& placement,
                    QString* error = nullptr);

// Whether a screen shows enough of a window with this frame to grab and move it.
bool IsOnAScreen(const QRect& frame);

// Moves a top-level window to the middle of the screen it is on; call it once the
// window has its size, for example when it is shown.
void CentreOnScreen(QWidget* window);

}  // namespace tavlo
