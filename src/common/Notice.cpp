#include "common/Notice.h"

namespace tavlo {

void TellAll(PersonInterface& person, const Notices& notices) {
    for (const Notice& notice : notices) person.Tell(notice.text, notice.icon);
}

void TellIfFailed(PersonInterface& person, const Done& outcome) {
    if (!outcome) person.Tell(outcome.Why().Text(), outcome.Why().icon);
}

void TellAll(const Notices& notices) {
    TellAll(Person(), notices);
}

}  // namespace tavlo
