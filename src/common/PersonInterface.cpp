/*
 * Holds the one pointer to the interface in use, which starts at a silent object and returns to it
 * on null.
 */
#include "common/PersonInterface.h"

namespace tavlo {

namespace {
SilentPerson silentPerson;
PersonInterface* currentPerson = &silentPerson;
}  // namespace

PersonInterface::Button SilentPerson::Ask(const QString&, Icon, Buttons buttons, Button) {
    if (buttons & Cancel) return Cancel;
    if (buttons & No) return No;
    if (buttons & Abort) return Abort;
    return Ok;
}

PersonInterface& Person() {
    return *currentPerson;
}

PersonInterface* SetPerson(PersonInterface* person) {
    PersonInterface* previous = currentPerson;
    currentPerson = person ? person : &silentPerson;
    // The silent object is reported as null, which a later SetPerson turns back into it.
    return previous == &silentPerson ? nullptr : previous;
}

}  // namespace tavlo
