/*
 * Blocks in the dialog's own exec() and returns its result.
 */
#include "common/ui/ModalRunner.h"

#include <QDialog>

namespace tavlo {

int ExecModal(QDialog& dialog) {
    return dialog.exec();
}

}  // namespace tavlo
