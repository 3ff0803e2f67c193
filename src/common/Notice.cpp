#include "common/Notice.h"

namespace tavlo {

void TellAll(const Notices& notices, PersonInterface& person) {
    for (const Notice& notice : notices) person.Tell(notice.text, notice.icon);
}

void TellFailure(const Failure& failure, PersonInterface& person) {
    person.Tell(failure.Text(), failure.icon);
}

bool TellResult(const Outcome<Notices>& result, PersonInterface& person) {
    if (!result) {
        TellFailure(result.Why(), person);
        return false;
    }
    TellAll(*result, person);
    return true;
}

}  // namespace tavlo
