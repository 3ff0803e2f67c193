/*
 * Progress is dropped once the bar is gone; events go through the outer person first, then Qt's
 * queue while input is taken.
 */
#include "exchange/ui/WizardPerson.h"

#include <QCoreApplication>

namespace tavlo {

void WizardPerson::SetProgress(int position) {
    if (bar_) bar_->setValue(position);
}

void WizardPerson::ProcessEvents() {
    outer_->ProcessEvents();
    if (takingInput_) QCoreApplication::processEvents();
}

}  // namespace tavlo
