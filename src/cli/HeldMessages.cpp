/*
 * Replays the held messages in the order they came and answers questions for an attempt already
 * lost.
 */
#include "cli/HeldMessages.h"

namespace tavlo::cli {

void HeldMessages::Release() {
    // Told to person_ directly: while this object is installed, Person() leads back to it and the
    // message would be held again.
    for (const auto& [text, icon] : held_) person_->Tell(text, icon);
    held_.clear();
}

PersonInterface::Button HeldMessages::Ask(const QString& text, Icon icon, Buttons buttons,
                                          Button preselected) {
    if (thrownAway_()) return (buttons & Cancel) ? Cancel : No;
    return person_->Ask(text, icon, buttons, preselected);
}

}  // namespace tavlo::cli
