/*
 * Passes the notices to the person in order, then a failure's text; a failure without text stays
 * silent.
 */
#include "exchange/TellStep.h"

namespace tavlo {

void TellStep(PersonInterface& person, const Notices& told, const Done& outcome) {
    for (const Notice& notice : told) person.Tell(notice.text, notice.icon);
    if (outcome) return;
    const QString text = outcome.Why().Text();
    if (!text.isEmpty()) person.Tell(text, outcome.Why().icon);
}

}  // namespace tavlo
