/*
 * Creates a standard button in a dialog's button box, which owns it, and replaces the style's
 * caption with the given one.
 */
#include "common/ui/DialogButtons.h"

#include <QPushButton>

namespace tavlo {

QPushButton* AddStandardButton(QDialogButtonBox* box, QDialogButtonBox::StandardButton which,
                               const QString& caption, const QString& objectName) {
    QPushButton* button = box->addButton(which);
    button->setText(caption);
    button->setObjectName(objectName);
    return button;
}

}  // namespace tavlo
