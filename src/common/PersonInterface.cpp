/*
 * Answers questions unseen, going by the buttons offered.
 */
#include "common/PersonInterface.h"

namespace tavlo {

PersonInterface::Button SilentPerson::Ask(const QString&, Icon, Buttons buttons, Button) {
    if (buttons & Cancel) return Cancel;
    // Yes | No is 12: the Cancel bit is clear, so No.
    if (buttons & No) return No;
    if (buttons & Abort) return Abort;
    return Ok;
}

}  // namespace tavlo
