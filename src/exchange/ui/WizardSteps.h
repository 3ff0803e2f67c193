#pragma once

#include <QString>

namespace tavlo {

// What the export/import wizard says at each step.
struct WizardStepText {
    QString caption;
    QString explanation;
};

// Step 0 to 3 (shown as 1 to 4 of 4) in either direction.
WizardStepText StepText(bool importing, int step);
// The explanation while the copy runs.
QString RunningText(bool importing);

}  // namespace tavlo
