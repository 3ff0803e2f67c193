#include "common/Notice.h"

namespace tavlo {

void TellAll(const Notices& notices) {
    for (const Notice& notice : notices) Person().Tell(notice.text, notice.icon);
}

void TellFailure(const Failure& failure) {
    Person().Tell(failure.Text(), failure.icon);
}

}  // namespace tavlo
