/*
 * Passes the result of finished work to a PersonInterface, as notices or as a failure's text.
 */
#include "common/Notice.h"

namespace tavlo {

void TellAll(PersonInterface& person, const Notices& notices) {
    for (const Notice& notice : notices) person.Tell(notice.text, notice.icon);
}

void TellWhy(PersonInterface& person, const Failure& failure) {
    person.Tell(failure.Text(), failure.icon);
}

void TellIfFailed(PersonInterface& person, const Done& outcome) {
    if (!outcome) TellWhy(person, outcome.Why());
}

bool TellResult(PersonInterface& person, const Outcome<Notices>& result) {
    if (!result) {
        TellWhy(person, result.Why());
        return false;
    }
    // An empty list is still a success: nothing is shown and true is returned.
    TellAll(person, *result);
    return true;
}

}  // namespace tavlo
