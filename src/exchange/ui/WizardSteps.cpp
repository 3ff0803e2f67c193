/*
 * Supplies the wizard's fixed texts, chosen by direction and step; nothing is kept between calls.
 */
#include "exchange/ui/WizardSteps.h"

namespace tavlo {

namespace {

// The leading line breaks set the tip apart as a paragraph of its own when it is appended to an
// explanation. The string is built during static initialization, so StepText must not be called
// from another file's static initializer.
const QString kMenuTip = QStringLiteral(
    "\n\n(Tip:Press right mouse button to select [Select all],[Unselect all] menu item.)");

}  // namespace

// The step counts from zero while the caption counts from one: step 0 gives "Step 1 of 4".
WizardStepText StepText(bool importing, int step) {
    const QString caption = (importing ? QStringLiteral("Data Import Wizard - Step %1 of 4")
                                       : QStringLiteral("Data Export Wizard - Step %1 of 4"))
                                .arg(step + 1);
    switch (step) {
        case 0:
            return {caption, importing
                                 ? QStringLiteral("Please select a path to import data package.")
                                 : QStringLiteral("Please select a path to store exported data.")};
        case 1:
            return {caption, importing
                                 ? QStringLiteral("Please select nodes for importing. ") + kMenuTip
                                 : QStringLiteral("Please select nodes for exporting.") + kMenuTip};
        case 2:
            return {caption, importing ? QStringLiteral("Preview importing tree view.")
                                       : QStringLiteral("Preview exporting tree view.")};
        // Step 3 lands here, as would a value out of range, whose caption would still show that
        // value plus one.
        default:
            return {caption,
                    (importing ? QStringLiteral("Please select importing files or folders.")
                               : QStringLiteral("Please select exporting files or folders.")) +
                        kMenuTip};
    }
}

QString RunningText(bool importing) {
    return importing ? QStringLiteral("Importing data...") : QStringLiteral("Exporting data...");
}

}  // namespace tavlo
