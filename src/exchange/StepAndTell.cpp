/*
 * Calls the engine's Next exactly once and turns its notices and outcome into messages and a yes
 * or no.
 */
#include "exchange/StepAndTell.h"

#include "exchange/ComInterface.h"

namespace tavlo {

bool StepAndTell(TQvComInterface& engine, PersonInterface& person, Notice* closing) {
    Notices told;
    const Done done = engine.Next(told);
    // The closing message is the last notice; when the step failed or said nothing, closing stays
    // as it was.
    if (done && closing && !told.empty()) {
        *closing = told.back();
        told.pop_back();
    }
    for (const Notice& notice : told) person.Tell(notice.text, notice.icon);
    if (done) return true;
    const QString text = done.Why().Text();
    if (!text.isEmpty()) person.Tell(text, done.Why().icon);
    return false;
}

}  // namespace tavlo
