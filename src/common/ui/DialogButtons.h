#pragma once

#include <QDialogButtonBox>
#include <QString>

class QPushButton;

namespace tavlo {

// Adds the style's own button for a standard role, with the icon and the place in the row
// the desktop gives it, captioned with the program's text so that every dialog reads alike.
QPushButton* AddStandardButton(QDialogButtonBox* box, QDialogButtonBox::StandardButton which,
                               const QString& caption, const QString& objectName);

}  // namespace tavlo
