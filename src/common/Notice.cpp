#include "common/Notice.h"

namespace tavlo {

void TellAll(PersonInterface& person, const Notices& notices) {
    for (const Notice& notice : notices) person.Tell(notice.text, notice.icon);
}

void TellAll(const Notices& notices) {
    TellAll(Person(), notices);
}

}  // namespace tavlo
